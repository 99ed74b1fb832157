#pragma once
// The display servers the window tries, X11 then Wayland, and the patience
// with one that takes the connection and then answers nothing. The window's
// thread connects (Connect); the program's thread waits for the window to
// open (Wait), and tells the user which server it is still waiting for.

#include <sys/types.h>

#include <atomic>
#include <future>
#include <mutex>
#include <string>

#include "frontend/window/window_x11.h"

namespace frontend {

class DisplayServers {
 public:
  // On the window's thread, first: the thread whose sleep Wait watches.
  void Here();
  // On the window's thread: brings SDL's video up on the first server the
  // environment names that answers; `lost` is called if an X server goes
  // away. Empty once it is up, else why no server could be reached.
  std::string Connect(XServerLost lost, void* context);
  // On the program's thread: the window's thread's answer on `opened`
  // (empty, or why the window cannot open). A server that answers nothing
  // holds this for as long as it likes; after a while the user hears which
  // one it is.
  std::string Wait(std::future<std::string>& opened);

 private:
  // The display server being tried, "DISPLAY=:0", for the word on a slow
  // one; whether the window's thread (window_tid_) is connecting to it.
  std::mutex trying_mutex_;
  std::string trying_;
  std::atomic<bool> connecting_{false};
  std::atomic<pid_t> window_tid_{0};
};

}  // namespace frontend
