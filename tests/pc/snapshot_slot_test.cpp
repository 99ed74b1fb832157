// The snapshot slot on its own: numbered copies, taken only when newer, a
// wait that another thread's publication ends, and buffers that stay as they
// are while held and are used again once let go.

#include "pc/snapshot_slot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <set>
#include <thread>

namespace {

// Writes `value` across the frame, so that a torn copy shows.
void Fill(pc::ScreenState& s, std::uint8_t value) { s.frame.fill(value); }

// Whether the whole frame holds one value; returns it, or -1.
int Uniform(const pc::ScreenState& s) {
  for (std::uint8_t byte : s.frame) {
    if (byte != s.frame[0]) return -1;
  }
  return s.frame[0];
}

TEST(SnapshotSlotTest, AHandleIsTakenOnlyWhenItIsNewer) {
  pc::SnapshotSlot slot;
  pc::SnapshotHandle out;
  std::uint64_t serial = 0;
  EXPECT_FALSE(slot.Latest(out, &serial));
  EXPECT_FALSE(out);
  EXPECT_FALSE(slot.Wait(serial, 0));

  slot.Publish([](pc::ScreenState& s) { s.frame[5] = 1; });
  slot.Publish([](pc::ScreenState& s) { s.frame[5] = 2; });
  ASSERT_TRUE(slot.Latest(out, &serial));
  EXPECT_EQ(serial, 2u);
  EXPECT_EQ(out->frame[5], 2);
  EXPECT_EQ(slot.last().frame[5], 2);
  EXPECT_FALSE(slot.Latest(out, &serial));
  EXPECT_EQ(out->frame[5], 2);  // a false answer leaves the handle as it was

  // Power on: nothing published, and the handle still held keeps its screen.
  slot.Reset();
  serial = 0;
  pc::SnapshotHandle after;
  EXPECT_FALSE(slot.Latest(after, &serial));
  EXPECT_EQ(slot.last().frame[5], 0);
  EXPECT_EQ(out->frame[5], 2);
}

TEST(SnapshotSlotTest, APublicationEndsAWait) {
  pc::SnapshotSlot slot;
  std::thread program([&] { slot.Publish([](pc::ScreenState& s) { s.mode = pc::MODE_13H; }); });
  EXPECT_TRUE(slot.Wait(0, 10000));
  program.join();
  pc::SnapshotHandle out;
  std::uint64_t serial = 0;
  ASSERT_TRUE(slot.Latest(out, &serial));
  EXPECT_EQ(out->mode, pc::MODE_13H);
}

// What a front end shows is never written under it: the program's thread
// goes on publishing into buffers nobody holds.
TEST(SnapshotSlotTest, AHeldSnapshotStaysAsItWasThroughLaterPublications) {
  pc::SnapshotSlot slot;
  slot.Publish([](pc::ScreenState& s) { Fill(s, 1); });
  pc::SnapshotHandle shown;
  std::uint64_t serial = 0;
  ASSERT_TRUE(slot.Latest(shown, &serial));
  const pc::SnapshotHandle copy = shown;  // a copy shares the hold
  for (int value = 2; value <= 6; ++value) slot.Publish([value](pc::ScreenState& s) { Fill(s, value); });
  EXPECT_EQ(Uniform(*shown), 1);
  EXPECT_EQ(&*copy, &*shown);

  pc::SnapshotHandle latest;
  ASSERT_TRUE(slot.Latest(latest, &serial));
  EXPECT_EQ(serial, 6u);
  EXPECT_EQ(Uniform(*latest), 6);
  EXPECT_NE(&*latest, &*shown);
}

// Two readers keep what they took while the program's thread goes on, and
// the pool stops growing once it has a buffer for each hold at once.
TEST(SnapshotSlotTest, TwoReadersWithHoldsOfTheirOwnAndNoNewBuffersOnceWarm) {
  pc::SnapshotSlot slot;
  pc::SnapshotHandle first_shown, second_shown;
  std::uint64_t first_serial = 0, second_serial = 0;
  std::set<const pc::ScreenState*> buffers;
  std::size_t warm = 0;
  for (int round = 1; round <= 200; ++round) {
    slot.Publish([round](pc::ScreenState& s) { Fill(s, static_cast<std::uint8_t>(round)); });
    // One reader takes every snapshot, the other every third.
    ASSERT_TRUE(slot.Latest(first_shown, &first_serial));
    if (round % 3 == 0) {
      ASSERT_TRUE(slot.Latest(second_shown, &second_serial));
    }
    EXPECT_EQ(Uniform(*first_shown), round % 256);
    if (second_shown) {
      EXPECT_EQ(Uniform(*second_shown), (round - round % 3) % 256);
    }
    buffers.insert(&*first_shown);
    if (round == 10) warm = buffers.size();
  }
  // The two held, the slot's latest and the one being filled, at most.
  EXPECT_LE(warm, 4u);
  EXPECT_EQ(buffers.size(), warm);
}

// The program's thread publishing while two readers take and let go, as
// the render thread and F12's thread do. Snapshot n fills the frame with
// n % 256: a torn or overwritten screen shows as any other frame.
TEST(SnapshotSlotTest, ReadersOnOtherThreadsSeeWholeScreensInOrder) {
  pc::SnapshotSlot slot;
  constexpr int PUBLICATIONS = 2000;
  std::atomic<bool> done{false};
  const auto reader = [&] {
    pc::SnapshotHandle held;
    std::uint64_t serial = 0;
    for (;;) {
      const bool finished = done.load();  // read first: then the last publication is there to take
      if (slot.Latest(held, &serial)) {
        EXPECT_EQ(Uniform(*held), static_cast<int>(serial % 256)) << "serial " << serial;
      } else if (finished) {
        break;
      } else {
        slot.Wait(serial, 10);
      }
    }
    EXPECT_EQ(serial, static_cast<std::uint64_t>(PUBLICATIONS));
  };
  std::thread first(reader), second(reader);
  for (int i = 1; i <= PUBLICATIONS; ++i) {
    slot.Publish([i](pc::ScreenState& s) { Fill(s, static_cast<std::uint8_t>(i)); });
  }
  done.store(true);
  first.join();
  second.join();
}

TEST(SnapshotSlotTest, AScreenOfItsOwnNeedsNoSlot) {
  pc::ScreenState screen;
  screen.mode = pc::MODE_13H;
  screen.frame[7] = 9;
  pc::SnapshotHandle alone = pc::SnapshotHandle::Of(screen);
  const pc::SnapshotHandle copy = alone;
  alone = pc::SnapshotHandle();
  EXPECT_FALSE(alone);
  EXPECT_EQ(copy->mode, pc::MODE_13H);
  EXPECT_EQ(copy->frame[7], 9);
}

}  // namespace
