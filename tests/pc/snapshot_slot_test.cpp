// The snapshot slot on its own: numbered copies, taken only when newer,
// and a wait that another thread's publication ends.

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "pc/snapshot_slot.h"

namespace {

TEST(SnapshotSlotTest, ACopyIsTakenOnlyWhenItIsNewer) {
  pc::SnapshotSlot slot;
  pc::ScreenState out;
  std::uint64_t serial = 0;
  EXPECT_FALSE(slot.Latest(out, &serial));
  EXPECT_FALSE(slot.Wait(serial, 0));

  slot.Publish([](pc::ScreenState& s) { s.frame[5] = 1; });
  slot.Publish([](pc::ScreenState& s) { s.frame[5] = 2; });
  ASSERT_TRUE(slot.Latest(out, &serial));
  EXPECT_EQ(serial, 2u);
  EXPECT_EQ(out.frame[5], 2);
  EXPECT_EQ(slot.last().frame[5], 2);
  EXPECT_FALSE(slot.Latest(out, &serial));

  slot.Reset();
  serial = 0;
  EXPECT_FALSE(slot.Latest(out, &serial));
}

TEST(SnapshotSlotTest, APublicationEndsAWait) {
  pc::SnapshotSlot slot;
  std::thread program([&] { slot.Publish([](pc::ScreenState& s) { s.mode = pc::MODE_13H; }); });
  EXPECT_TRUE(slot.Wait(0, 10000));
  program.join();
  pc::ScreenState out;
  std::uint64_t serial = 0;
  ASSERT_TRUE(slot.Latest(out, &serial));
  EXPECT_EQ(out.mode, pc::MODE_13H);
}

}  // namespace
