/*
 * Open starts the thread and blocks until Run hands back an empty string or a reason through the
 * promise. Finish joins the thread, or detaches it if end_ says it is held. When the server goes
 * away, ServerLost does what Run no longer can: it answers a waiting Open and marks the end.
 */
#include "frontend/window/window_thread.h"

#include <stdexcept>
#include <utility>

#include "frontend/window/window_x11.h"
#include "pc/exit_status.h"

namespace frontend {

bool ThreadEnd::Wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return finished_ || held_; });
  return held_;
}

void ThreadEnd::Set(bool& flag) {
  {
    // Changed under the mutex, so that Wait cannot miss it between testing the flags and going to
    // sleep.
    std::lock_guard lock(mutex_);
    flag = true;
  }
  changed_.notify_all();
}

bool WindowThread::Open(std::string& why_not) {
  std::promise<std::string> opened;
  std::future<std::string> result = opened.get_future();
  opened_ = &opened;
  thread_ = std::thread([this] { Run(); });
  why_not = servers_.Wait(result);
  if (!why_not.empty()) {
    Finish();
    return false;
  }
  return true;
}

void WindowThread::Finish() {
  if (!thread_.joinable()) return;
  if (end_.Wait()) {
    thread_.detach();
    (void)loop_.release();
    HoldExit();
  } else {
    thread_.join();
  }
}

void WindowThread::Run() {
  servers_.Here();
  std::string why_not = loop_->Open(servers_, ServerLost, this);
  const bool ok = why_not.empty();
  if (!ok) loop_->Close();
  Opened(std::move(why_not));
  if (ok) {
    loop_->Run();
    loop_->Close();
  }
  const std::string refused = TakeXProtocolError();
  end_.Finished();
  if (!refused.empty()) throw std::runtime_error(refused);
}

void WindowThread::Opened(std::string why_not) {
  // Cleared before the value is set: the promise is a local of Open's, which may return at once,
  // and ServerLost tests the pointer.
  std::promise<std::string>* opened = std::exchange(opened_, nullptr);
  opened->set_value(std::move(why_not));
}

void WindowThread::ServerLost() {
  shared_.lost.store(true);
  if (pc::Machine* machine = shared_.machine.load()) machine->Break(pc::EXIT_CONSOLE_LOST);
  if (opened_ != nullptr) Opened("the display server went away as the window opened");
  end_.Held();
}

}  // namespace frontend
