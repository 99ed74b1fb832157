#pragma once
// The terminal front end's class. terminal.cpp draws what the machine shows,
// on a render thread of its own; terminal_ownership.cpp takes the terminal,
// gives it back, and lends it to the shell for a while (Ctrl+Z); the writes
// go through terminal_writer.h.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "frontend/frontend.h"
#include "frontend/io/calm_pace.h"
#include "frontend/io/key_reader.h"
#include "frontend/io/tty_mode.h"
#include "frontend/terminal/terminal_picture.h"
#include "frontend/terminal/terminal_writer.h"
#include "pc/machine.h"

namespace frontend {

class TerminalFrontEnd final : public FrontEnd {
 public:
  // Draws on `out_fd`; keys from `in_fd`, parsed as a terminal's when
  // `in_is_terminal` (and then in raw mode), else taken as they come.
  TerminalFrontEnd(int in_fd, int out_fd, bool in_is_terminal, bool calm);
  ~TerminalFrontEnd() override;

  void Start(pc::Machine& machine) override;
  void Stop() override;
  void EmergencyRestore() override;
  void Suspend() override;
  void Resume() override;

 private:
  void RenderLoop();
  bool Stopping();
  // The bytes that give the shell its screen back, appended to `out`.
  void GiveBackScreen(std::string& out);

  int in_fd_;
  int out_fd_;
  TerminalWriter writer_;
  bool in_is_terminal_;
  CalmPace calm_;  // the render thread's
  pc::Machine* machine_ = nullptr;
  TtyMode tty_;
  KeyReader keys_;
  std::unique_ptr<TerminalPicture> picture_;
  std::thread render_thread_;
  std::mutex stop_mutex_;
  std::condition_variable stop_changed_;
  bool stopping_ = false;
  // The latest notice, to show until `notice_until_`; under stop_mutex_.
  std::string notice_;
  std::chrono::steady_clock::time_point notice_until_;
  bool notice_changed_ = false;
  // Held while the terminal is written: by the render thread for a frame,
  // by Stop, Suspend and Resume for the screen they give or take.
  std::mutex screen_mutex_;
  std::atomic<bool> suspend_asked_{false};  // the frame being sent gives way to a suspend
  bool suspended_ = false;      // the shell has the terminal until Resume
  bool redraw_ = false;         // the next frame draws the whole screen anew
  bool holding_notices_ = false;   // standard error is this terminal, under our screen
  // The alternate screen is up; read at signal time, so lock-free.
  std::atomic<bool> screen_taken_{false};
  static_assert(std::atomic<bool>::is_always_lock_free);
  bool stop_begun_ = false;     // the program's thread only
  bool stopped_ = false;        // under screen_mutex_
};

}  // namespace frontend
