#pragma once
// The window's own thread. SDL runs on it from SDL_Init to SDL_Quit: the
// program keeps the main thread, and SDL sees a single thread throughout.
// A display server that goes away leaves the thread held inside Xlib for
// good (window_x11.h); it is then left to the process's end.

#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "frontend/frontend.h"
#include "frontend/window/window_loop.h"
#include "frontend/window/window_servers.h"
#include "frontend/window/window_shared.h"

namespace frontend {

// The window's thread has ended, or is held in Xlib for good.
class ThreadEnd {
 public:
  void Finished() { Set(finished_); }
  void Held() { Set(held_); }
  // Waits for either; true if the thread is held.
  bool Wait();

 private:
  void Set(bool& flag);

  std::mutex mutex_;
  std::condition_variable changed_;
  bool finished_ = false;
  bool held_ = false;
};

class WindowThread {
 public:
  WindowThread(WindowShared& shared, const Options& options)
      : shared_(shared), loop_(std::make_unique<WindowLoop>(shared, options)) {}
  WindowThread(const WindowThread&) = delete;
  WindowThread& operator=(const WindowThread&) = delete;
  ~WindowThread() {
    shared_.stopping.store(true);
    Finish();
  }

  // Brings SDL and the window up on the window's thread; false with the reason if it cannot.
  bool Open(std::string& why_not);
  // Waits for the window's thread to end (it looks at `shared.stopping` at
  // least once a frame), or to be held for good in Xlib by a server that
  // went away, which it then leaves to the process's end. Safe to call twice.
  void Finish();

 private:
  // Runs on the window's thread.
  void Run();
  // Tells Open how the window came up; its promise is gone after this.
  void Opened(std::string why_not);
  // Xlib's handler calls this on the window's thread, which never returns from it.
  static void ServerLost(void* self) { static_cast<WindowThread*>(self)->ServerLost(); }
  void ServerLost();

  WindowShared& shared_;
  DisplayServers servers_;
  std::thread thread_;
  // Open's promise, until the window's thread has kept it.
  std::promise<std::string>* opened_ = nullptr;
  ThreadEnd end_;
  // The window's thread's; left to the process's end, with the thread, when a lost server holds it.
  std::unique_ptr<WindowLoop> loop_;
};

}  // namespace frontend
