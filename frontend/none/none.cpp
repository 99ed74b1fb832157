// The none front end: nothing is drawn. What the program prints goes to
// standard output as its transcript (transcript.h), and the keys come from
// standard input.

#include <unistd.h>

#include <memory>
#include <mutex>
#include <string>

#include "frontend/frontend.h"
#include "frontend/io/foreground.h"
#include "frontend/io/key_reader.h"
#include "frontend/io/notices.h"
#include "frontend/io/transcript.h"
#include "frontend/io/tty_mode.h"

namespace frontend {

namespace {

class NoneFrontEnd final : public FrontEnd {
 public:
  // Keys come from `in_fd`, text goes to `out_fd`. With `raw_terminal` a
  // terminal on `in_fd` is put into raw mode, so single keys reach the program.
  NoneFrontEnd(int in_fd, int out_fd, bool raw_terminal)
      : in_fd_(in_fd), out_fd_(out_fd), raw_terminal_(raw_terminal), transcript_(out_fd) {}
  ~NoneFrontEnd() override { Stop(); }

  void Start(pc::Machine& machine) override {
    transcript_.Attach(machine);
    // Keys from a terminal are for the job in its foreground: started in the
    // background (vgapoly >log &), the job waits, stopped, for fg
    // (foreground.h), and a signal meanwhile ends it with nothing taken.
    if (raw_terminal_ && !AwaitForeground({in_fd_}, [&machine] { return machine.BreakPending(); }) &&
        machine.BreakPending()) {
      return;
    }
    std::unique_lock lock(mode_mutex_);
    const bool terminal = raw_terminal_ && tty_.EnterRaw(in_fd_);
    started_ = true;
    lock.unlock();
    // Someone at a terminal whose output goes elsewhere sees nothing of the
    // run, and would take the silence for a hang. Output that goes nowhere
    // (closed) has its own word, at the first text.
    if (terminal && !isatty(out_fd_) && !Closed(out_fd_)) {
      Notice(
          "standard output is not a terminal, so nothing is drawn here; the text goes there, and each "
          "pause waits for a key on this terminal (Ctrl+C ends the run)");
    }
    if (terminal && tty_.SuspendCode() >= 0) keys_.SuspendOn(static_cast<std::uint8_t>(tty_.SuspendCode()));
    keys_.Start(machine, in_fd_, terminal, out_fd_);
  }

  void Stop() override {
    keys_.Stop();
    {
      std::lock_guard lock(mode_mutex_);
      stopped_ = true;
      tty_.Restore();
    }
    transcript_.Finish();
  }

  void EmergencyRestore() override { tty_.Restore(); }
  // Only the keys' mode is the front end's; the text stays as written.
  void Suspend() override {
    std::lock_guard lock(mode_mutex_);
    if (started_ && !stopped_) tty_.Suspend();
  }
  // Going on in the background (bg), the job is stopped again until fg, as
  // the terminal stops a job that would take it from the background.
  void Resume() override {
    std::lock_guard lock(mode_mutex_);
    if (!started_ || stopped_) return;
    if (raw_terminal_ && !InForeground(in_fd_)) {
      tty_.LeaveToShell();
      AskToStop();
      return;
    }
    tty_.Resume();
  }

  void Console(std::string_view cp437) override { transcript_.Console(cp437); }
  void ModeSet(std::uint8_t) override { transcript_.ModeSet(); }

 private:
  int in_fd_;
  int out_fd_;
  bool raw_terminal_;
  Transcript transcript_;
  std::mutex mode_mutex_;  // Start and Stop on the program's thread, Suspend and Resume on the signals'
  bool started_ = false;
  bool stopped_ = false;
  TtyMode tty_;
  KeyReader keys_;
};

std::unique_ptr<FrontEnd> Create(const Options& options, std::string&) {
  // Raw mode when asked for by name, or when "auto" ends up here because
  // standard output is no terminal (`vgapoly >log`) while standard input
  // is one: a key is then one press, as everywhere else. A terminal that
  // standard output is too, but cannot be drawn in (TERM=dumb), keeps its
  // own line editing and its own Ctrl+C.
  const bool raw = options.display == "none" || (isatty(STDIN_FILENO) && !isatty(STDOUT_FILENO));
  return std::make_unique<NoneFrontEnd>(STDIN_FILENO, STDOUT_FILENO, raw);
}

}  // namespace

extern const Driver NONE_DRIVER = {
    "none",
    "nothing drawn; the text goes to standard output as UTF-8",
    "none",
    Create,
};

}  // namespace frontend
