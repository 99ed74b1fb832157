// The host's clock: the calendar time() gives, a monotonic clock that never
// goes back, and a wait that ends when another thread makes it ready.

#include "pc/clock.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>

namespace {

TEST(HostClockTest, CalendarIsTimeAndMonotonicNeverGoesBack) {
  const auto before = static_cast<std::uint32_t>(std::time(nullptr));
  const std::uint32_t read = pc::host_clock.CalendarSeconds();
  EXPECT_GE(read, before);
  EXPECT_LE(read, static_cast<std::uint32_t>(std::time(nullptr)));

  double last = pc::host_clock.MonotonicSeconds();
  for (int i = 0; i < 10000; ++i) {
    const double now = pc::host_clock.MonotonicSeconds();
    ASSERT_GE(now, last);
    last = now;
  }
}

TEST(HostClockTest, AWaitEndsWhenAnotherThreadMakesItReady) {
  std::mutex mutex;
  std::condition_variable changed;
  bool ready = false;
  std::thread other([&] {
    {
      std::lock_guard lock(mutex);
      ready = true;
    }
    changed.notify_all();
  });
  std::unique_lock lock(mutex);
  pc::host_clock.Wait(changed, lock, [&] { return ready; });
  EXPECT_TRUE(ready);
  EXPECT_TRUE(lock.owns_lock());
  lock.unlock();
  other.join();
}

}  // namespace
