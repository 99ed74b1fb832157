// The plain model of both fills, built without the fuzzers' coverage: its
// per-pixel loops run across whole 16-bit spans, and nothing in them should
// steer the fuzzer, which follows the routines under test.

#include "fill_model.h"

#include "tests/model/reference_fill.h"

EdgeColumns ModelFill(const Vertex* v, int n, std::uint8_t colour, bool fast, std::uint8_t* frame) {
  return model::ReferenceFill(v, n, colour,
                              fast ? model::SpanRule::LeaveOutSecond : model::SpanRule::BothEnds, frame);
}
