// The DOS console's keys on their own: the type-ahead buffer and its bound,
// the end of input, the look that leaves a key where it is, and the wait,
// which other threads end and which goes through the clock's own wait.

#include "pc/dos_console.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

bool Never() { return false; }

TEST(DosConsoleTest, KeysComeInTheOrderTheyWereTypedThenEveryWaitPassesAfterTheEnd) {
  pc::HostClock clock;
  pc::DosConsole console;
  for (int code : {int{'a'}, 0, 72, 13, int{'q'}}) console.PushKey(static_cast<std::uint8_t>(code));
  console.EndInput();  // a lost key then reads as 13, not as a wait for ever
  for (int code : {int{'a'}, 0, 72, 13, int{'q'}, 13, 13}) EXPECT_EQ(console.NextKey(clock, Never), code);

  console.Reset();
  console.PushKey('k');
  console.EndInput();
  EXPECT_EQ(console.NextKey(clock, Never), 'k');  // only what came after the reset
}

// Fifteen keys, whatever they are: an extended key takes one place, and its
// place is free once its 0 is read, the scan code kept aside.
TEST(DosConsoleTest, TheBufferHoldsFifteenKeysAndRefusesTheNext) {
  pc::HostClock clock;
  const std::uint8_t up[] = {0, 72};
  for (bool extended : {false, true}) {
    pc::DosConsole console;
    std::vector<int> expected;
    for (int i = 0; i < pc::DosConsole::TYPE_AHEAD_KEYS; ++i) {
      const auto letter = static_cast<std::uint8_t>('a' + i);
      EXPECT_TRUE(extended ? console.PushKey(up) : console.PushKey(letter)) << i;
      if (extended) {
        expected.insert(expected.end(), {0, 72});
      } else {
        expected.push_back(letter);
      }
    }
    EXPECT_FALSE(console.PushKey('z'));
    EXPECT_FALSE(console.PushKey(up));

    EXPECT_EQ(console.NextKey(clock, Never), expected[0]);
    EXPECT_TRUE(console.PushKey('y'));  // the place the first key left
    EXPECT_FALSE(console.PushKey('z'));
    expected.push_back('y');
    console.EndInput();
    for (std::size_t i = 1; i < expected.size(); ++i) EXPECT_EQ(console.NextKey(clock, Never), expected[i]) << i;
    EXPECT_EQ(console.NextKey(clock, Never), pc::DosConsole::ENDED_INPUT_KEY);
  }
}

// A pusher that keeps a refused key is told once a key has been taken, and
// only then; a full buffer nobody was refused by calls nobody.
TEST(DosConsoleTest, RoomIsAnnouncedAfterARefusalOnly) {
  pc::HostClock clock;
  pc::DosConsole console;
  int calls = 0;
  console.OnRoom([&] { ++calls; });
  for (int i = 0; i < pc::DosConsole::TYPE_AHEAD_KEYS; ++i) console.PushKey('k');
  console.NextKey(clock, Never);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(console.PushKey('k'));
  EXPECT_FALSE(console.PushKey('r'));
  EXPECT_FALSE(console.PushKey('r'));
  EXPECT_EQ(calls, 0);
  console.NextKey(clock, Never);
  EXPECT_EQ(calls, 1);
  console.NextKey(clock, Never);
  EXPECT_EQ(calls, 1);
  // Power on empties the buffer: room for whoever was refused.
  for (int i = 0; i < 3; ++i) console.PushKey('k');
  EXPECT_FALSE(console.PushKey('r'));
  console.Reset();
  EXPECT_EQ(calls, 2);
  console.OnRoom(nullptr);
  for (int i = 0; i <= pc::DosConsole::TYPE_AHEAD_KEYS; ++i) console.PushKey('k');
  console.NextKey(clock, Never);
  EXPECT_EQ(calls, 2);
}

TEST(DosConsoleTest, PeekingLeavesTheKeyAndSeesNoneAfterTheEnd) {
  pc::HostClock clock;
  pc::DosConsole console;
  EXPECT_EQ(console.PeekKey(), pc::DosConsole::NO_KEY);
  const std::uint8_t up[] = {0, 72};
  console.PushKey(up);
  console.PushKey('q');
  for (int code : {0, 72, int{'q'}}) {
    EXPECT_EQ(console.PeekKey(), code);
    EXPECT_EQ(console.PeekKey(), code);
    EXPECT_EQ(console.NextKey(clock, Never), code);
  }
  console.EndInput();
  EXPECT_EQ(console.PeekKey(), pc::DosConsole::NO_KEY);  // while every wait passes with Enter
  EXPECT_EQ(console.NextKey(clock, Never), pc::DosConsole::ENDED_INPUT_KEY);
}

TEST(DosConsoleTest, AnInterruptionComesBeforeTheKeysAndLeavesThemQueued) {
  pc::HostClock clock;
  pc::DosConsole console;
  console.PushKey('x');
  bool interrupted = true;
  EXPECT_EQ(console.NextKey(clock, [&] { return interrupted; }), pc::DosConsole::INTERRUPTED);
  interrupted = false;
  EXPECT_EQ(console.NextKey(clock, [&] { return interrupted; }), 'x');
}

TEST(DosConsoleTest, AnotherThreadEndsABlockedWaitWithAKeyOrAWake) {
  pc::HostClock clock;
  for (bool by_key : {true, false}) {
    pc::DosConsole console;
    std::atomic<bool> interrupted = false;
    std::thread other([&] {
      if (by_key) {
        console.PushKey('g');
      } else {
        interrupted = true;
        console.Wake();
      }
    });
    EXPECT_EQ(console.NextKey(clock, [&] { return interrupted.load(); }), by_key ? 'g' : pc::DosConsole::INTERRUPTED);
    other.join();
  }
}

// A host with a single thread makes its clock's wait hand control to its
// own loop, which delivers the keys: the wait then needs no other thread.
TEST(DosConsoleTest, TheWaitIsTheClocks) {
  struct EventLoopClock : pc::HostClock {
    pc::DosConsole* console = nullptr;
    int turns = 0;
    void Wait(std::condition_variable&, std::unique_lock<std::mutex>& lock,
              const std::function<bool()>& ready) override {
      while (!ready()) {
        lock.unlock();
        if (++turns == 3) console->PushKey('y');  // the loop's third turn brings a key
        lock.lock();
      }
    }
  };
  pc::DosConsole console;
  EventLoopClock clock;
  clock.console = &console;
  EXPECT_EQ(console.NextKey(clock, Never), 'y');
  EXPECT_EQ(clock.turns, 3);
}

}  // namespace
