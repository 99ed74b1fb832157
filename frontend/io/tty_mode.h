#pragma once
// Raw mode for a terminal on standard input, and putting it back. Raw here
// means: no echo, no line editing, no signals from Ctrl+C (it arrives as the
// byte 3, for the machine to treat as a break) or Ctrl+Z (the key reader
// suspends, suspend_key.h), no flow control, no CR to LF on input; output
// processing stays on, so "\n" still starts a new line. The mode is only
// set while the process's job is in the terminal's foreground
// (foreground.h): in the background the terminal is the shell's.

#include <termios.h>

#include <atomic>

namespace frontend {

class TtyMode {
 public:
  // Puts `fd` into raw mode; false (nothing changed) if it is no terminal,
  // or the job is in the background.
  bool EnterRaw(int fd);
  // Puts the saved mode back; async-signal-safe, and a no-op if not raw, or
  // if the job is in the background, where the mode is the shell's now.
  void Restore();
  bool Raw() const { return raw_; }
  // The character that suspends the process in the saved mode (Ctrl+Z as a
  // rule), or -1 when that mode has none.
  int SuspendCode() const;

  // Around a stop of the process: the saved mode while it is stopped, then
  // raw mode again. Resume also puts raw mode back after a stop that came
  // unannounced (SIGSTOP), when the shell may have set its own mode.
  void Suspend();
  void Resume();
  // The job goes on in the background (bg): the terminal's mode is the
  // shell's to set now, so nothing is put back, here or at Restore; Resume
  // takes raw mode again once the job is in the foreground.
  void LeaveToShell();

 private:
  int fd_ = -1;
  termios saved_{};
  termios raw_mode_{};
  // Read by Restore at signal time, on whichever thread the fault struck: lock-free.
  std::atomic<bool> raw_{false};
  static_assert(std::atomic<bool>::is_always_lock_free);
  bool suspended_ = false;
};

}  // namespace frontend
