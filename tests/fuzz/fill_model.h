#pragma once
// The plain model of both fills (tests/model/reference_fill.h) in a unit of
// its own, for the fill fuzzer.

#include <cstdint>

#include "polygon/polygon.h"

// The model's fill of v[0..n-1] into frame, FillPolygonFast's spans if
// `fast`, else FillPolygon's; returns the edge table a real fill leaves.
EdgeColumns ModelFill(const Vertex* v, int n, std::uint8_t colour, bool fast, std::uint8_t* frame);
