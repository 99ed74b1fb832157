#pragma once
// The fill shown at work: one polygon, shrunk onto a grid of large cells,
// scanned edge by edge with ScanEdge and drawn row by row with FastSpan,
// EdgeTable beside it, a caption for every step, held until a key.
//
// The grid's cell (x, y) is the screen's pixel (x, y): the routines work on
// the polygon as given, and the view reads what they leave in EdgeTable and
// on the frame, so it shows whatever they do.

#include <cstdint>

#include "polygon/polygon.h"

inline constexpr int GRID_COLUMNS = 26;
inline constexpr int GRID_ROWS = 20;

// How a walk ended: the user asked for a new polygon, or to quit.
enum WalkEnd { WALK_NEW, WALK_QUIT };

// Walks the polygon v[0..n-1] (v[0] is read even when n <= 1) in `colour` in mode
// 13h, one step a key: Space the next step, Enter to its end, N a new
// polygon, F both fills side by side, Escape to quit. Each step prints its
// caption and the table's covered rows as one line of the console.
WalkEnd WalkPolygon(const Vertex* v, int n, std::uint8_t colour, const char* name);

// The whole program: the opening text, the demo's triangles from rand one
// after another, the closing text.
void StepsMain();
