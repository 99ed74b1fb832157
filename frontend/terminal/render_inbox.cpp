/*
 * Keeps a stop flag and one notice under a mutex: Stop and Post set them and wake WaitUntil, and
 * TakeNotice reads the notice and re-arms the wait.
 */
#include "frontend/terminal/render_inbox.h"

namespace frontend {

namespace {

// How long a notice stays on the terminal's last line.
constexpr auto NOTICE_TIME = std::chrono::seconds(4);

}  // namespace

void RenderInbox::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
}

bool RenderInbox::Stopping() {
  std::lock_guard lock(mutex_);
  return stopping_;
}

void RenderInbox::Post(const std::string& line) {
  {
    std::lock_guard lock(mutex_);
    notice_ = line;
    notice_until_ = std::chrono::steady_clock::now() + NOTICE_TIME;
    notice_changed_ = true;
  }
  changed_.notify_all();
}

std::string RenderInbox::TakeNotice() {
  std::lock_guard lock(mutex_);
  // Left set, this flag would make every later WaitUntil return at once instead of sleeping.
  notice_changed_ = false;
  if (std::chrono::steady_clock::now() < notice_until_) return notice_;
  return {};
}

bool RenderInbox::WaitUntil(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  // The predicate is tested before sleeping, so an earlier Post or Stop is not missed.
  changed_.wait_until(lock, deadline, [this] { return stopping_ || notice_changed_; });
  return stopping_;
}

}  // namespace frontend
