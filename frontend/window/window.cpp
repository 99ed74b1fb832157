// The window front end: the emulated display in an SDL2 window, as a VGA
// monitor showed it. The 320 x 200 frame (and the 640 x 400 text screen) fill
// a 4:3 box, pixels sharp, scaled in whole steps and centred with black bars.
// Keys typed in the window reach the machine as DOS key codes, and so do the
// bytes of standard input when it is no terminal; the console's transcript
// (transcript.h) also goes to standard output, so the closing text stays in the
// terminal that started the program. A notice (a screenshot saved) shows in
// the title bar for a few seconds. When the program has run to its end with
// someone at the keyboard, the window keeps its final screen, as a monitor
// kept DOS's, until a key or the close button.
//
// SDL runs on one thread of the window's own (window_thread.h), which opens
// the window on a display server (window_servers.h, window_sdl.h) and then
// runs its loop (window_loop.h). A display server that goes away ends the
// run as a closed terminal does (the console lost), with one line that says
// so; a request the server refuses is a fault of the window's and ends it as one.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "frontend/frontend.h"
#include "frontend/io/key_reader.h"
#include "frontend/io/notices.h"
#include "frontend/io/transcript.h"
#include "frontend/window/window_shared.h"
#include "frontend/window/window_thread.h"
#include "pc/exit_status.h"

namespace frontend {

namespace {

class WindowFrontEnd final : public FrontEnd {
 public:
  // The console's transcript goes to standard output, as with no display,
  // and standard input is read for keys when it is a file or a pipe: its
  // bytes are keys besides the window's, and at its end every key wait
  // passes, so a run with no one at the keyboard goes to the end. A terminal
  // there is left as it is, cooked, and unread (a negative descriptor, which
  // poll leaves alone): the keys then come from the window. So they do
  // with --keys-from-window, whatever standard input is: a desktop's menu
  // gives it nothing, which would else pass every key wait at once.
  explicit WindowFrontEnd(const Options& options)
      : program_(options.program),
        key_fd_(isatty(STDIN_FILENO) || options.keys_from_window ? -1 : STDIN_FILENO),
        transcript_(STDOUT_FILENO),
        window_(shared_, options) {}
  ~WindowFrontEnd() override { Stop(); }

  // Brings SDL and the window up on the window's thread; false with the reason if it cannot.
  bool Open(std::string& why_not) { return window_.Open(why_not); }

  void Start(pc::Machine& machine) override {
    transcript_.Attach(machine);
    keys_.Start(machine, key_fd_, false, STDOUT_FILENO);
    ShowNoticesWith([this](const std::string& line) { shared_.notices.Post(line); });
    shared_.machine.store(&machine);
    // A server lost before the program was there to break.
    if (shared_.lost.load()) machine.Break(pc::EXIT_CONSOLE_LOST);
  }

  // With someone at the keyboard (standard input a terminal), the final
  // screen stays until a key in the window or the close button, or a break
  // from elsewhere (a signal, the terminal gone). A run whose keys come from
  // standard input ends with the program.
  void Ended(const pc::ScreenState& screen) override {
    if (key_fd_ >= 0) return;
    shared_.final_screen.Hold(screen, shared_.machine.load());
  }

  void Stop() override {
    ShowNoticesWith(nullptr);
    shared_.stopping.store(true);
    window_.Finish();
    keys_.Stop();
    transcript_.Finish(shared_.closed.load());
    if (shared_.lost.load() && !lost_told_) {
      lost_told_ = true;
      std::fprintf(stderr, "%s: the display server has gone away\n", program_.c_str());
    }
  }

  // A server that went away once the program had ended still ends the run so.
  int FailureStatus() const override { return shared_.lost.load() ? pc::EXIT_CONSOLE_LOST : 0; }

  void Console(std::string_view cp437) override { transcript_.Console(cp437); }
  void ModeSet(std::uint8_t) override { transcript_.ModeSet(); }

 private:
  const std::string program_;
  const int key_fd_;  // standard input, when its bytes are keys; else -1
  Transcript transcript_;
  KeyReader keys_;
  bool lost_told_ = false;
  WindowShared shared_;
  WindowThread window_;  // after shared_, which it uses to its end
};

std::unique_ptr<FrontEnd> Create(const Options& options, std::string& why_not) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) {
    why_not = "no display server (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  auto window = std::make_unique<WindowFrontEnd>(options);
  if (!window->Open(why_not)) return nullptr;
  return window;
}

}  // namespace

extern const Driver WINDOW_DRIVER = {
    "window",
    "a window",
    "a window if a display server is reachable",
    Create,
};

}  // namespace frontend
