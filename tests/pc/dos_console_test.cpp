// The DOS console's keys on their own: the type-ahead queue, the end of
// input, and the wait, which other threads end and which goes through the
// clock's own wait.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "pc/dos_console.h"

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
