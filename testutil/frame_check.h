#pragma once
// For the GoogleTest tests of the program: frame comparison that names the
// first wrong pixel, and the machine with a canary past the visible frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "screen/mode13h.h"
#include "screen/vga.h"
#include "testutil/machine_scope.h"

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
                                       << first / SCREEN_WIDTH << "): expected " << int{expected[first]} << ", got "
                                       << int{actual[first]} << "; " << others << " more pixels differ";
}

// The machine as MachineScope gives it, with the canary in every byte of the
// frame segment past the visible frame; on the way out the test fails if
// anything wrote there. A member of a test's fixture, it is armed before the
// test's body and checked after it.
class GuardedMachine : public MachineScope {
 public:
  explicit GuardedMachine(pc::Host* host = nullptr, pc::Clock* clock = nullptr) : MachineScope(host, clock) {
    std::memset(VgaFrameSegment() + sizeof(ScreenSurface), CANARY, SEGMENT_BYTES - sizeof(ScreenSurface));
  }
  ~GuardedMachine() { EXPECT_TRUE(CanaryIntact()); }

 private:
  static ::testing::AssertionResult CanaryIntact() {
    const std::uint8_t* segment = VgaFrameSegment();
    for (int i = sizeof(ScreenSurface); i < SEGMENT_BYTES; ++i) {
      if (segment[i] != CANARY) return ::testing::AssertionFailure() << "segment byte " << i << " was written";
    }
    return ::testing::AssertionSuccess();
  }
};

}  // namespace testutil
