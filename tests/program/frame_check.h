#pragma once
// Helpers shared by the program's tests: frame comparison that names the
// first wrong pixel, a guard on the segment bytes past the visible frame, a
// frame digest, and the benchmark's stream of random triangles.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "pc/dos.h"
#include "polygon/polygon.h"
#include "screen/mode13h.h"
#include "screen/vga.h"

namespace testutil {

inline constexpr std::uint8_t CANARY = 0xA5;
inline constexpr int SEGMENT_BYTES = 65536;

// Compares two 320 x 200 frames; on a mismatch says where the first wrong
// pixel is, what it should be, and how many others differ.
inline ::testing::AssertionResult SameFrame(const std::uint8_t* expected, const std::uint8_t* actual) {
  int first = -1;
  int others = 0;
  for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) {
    if (expected[i] == actual[i]) continue;
    if (first < 0) {
      first = i;
    } else {
      ++others;
    }
  }
  if (first < 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "first wrong pixel at (" << first % SCREEN_WIDTH << ", "
                                       << first / SCREEN_WIDTH << "): expected " << int{expected[first]}
                                       << ", got " << int{actual[first]} << "; " << others
                                       << " more pixels differ";
}

// Fills the segment bytes past the visible frame with the canary.
inline void ArmCanary() {
  std::memset(VgaFrameSegment() + sizeof(ScreenSurface), CANARY, SEGMENT_BYTES - sizeof(ScreenSurface));
}

// True while every byte past the visible frame still holds the canary.
inline ::testing::AssertionResult CanaryIntact() {
  const std::uint8_t* segment = VgaFrameSegment();
  for (int i = sizeof(ScreenSurface); i < SEGMENT_BYTES; ++i) {
    if (segment[i] != CANARY) return ::testing::AssertionFailure() << "segment byte " << i << " was written";
  }
  return ::testing::AssertionSuccess();
}

// FNV-1a, 64-bit, over the visible frame.
inline std::uint64_t FrameDigest(const std::uint8_t* frame) {
  std::uint64_t hash = 14695981039346656037ull;
  for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) {
    hash ^= frame[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

struct Triangle {
  Vertex corner[3];
  std::uint8_t colour;
};

// The next triangle of the benchmark's stream, drawn from the machine's rand
// in the benchmark's order: x then y of each corner, then the colour.
inline Triangle NextTriangle() {
  Triangle t{};
  for (Vertex& c : t.corner) {
    c.x = static_cast<std::int16_t>(pc::Rand() % 319);
    c.y = static_cast<std::int16_t>(pc::Rand() % 199);
  }
  t.colour = static_cast<std::uint8_t>(pc::Rand() % 256);
  return t;
}

}  // namespace testutil
