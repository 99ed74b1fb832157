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
// SDL runs on one thread of the window's own, from SDL_Init to SDL_Quit: the
// program keeps the main thread, and SDL sees a single thread throughout.
// A display server that goes away ends the run as a closed terminal does
// (the console lost), with one line that says so; a request the server
// refuses is a fault of the window's and ends it as one.

#include <SDL.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "frontend/frontend.h"
#include "frontend/io/calm_pace.h"
#include "frontend/io/key_reader.h"
#include "frontend/io/keys.h"
#include "frontend/io/notices.h"
#include "frontend/io/picture_box.h"
#include "frontend/io/screenshot.h"
#include "frontend/io/transcript.h"
#include "frontend/window/window_display.h"
#include "frontend/window/window_fullscreen.h"
#include "frontend/window/window_keys.h"
#include "frontend/window/window_picture.h"
#include "frontend/window/window_x11.h"
#include "pc/exit_status.h"

namespace frontend {

namespace {

constexpr Uint32 FRAME_INTERVAL_MS = 16;   // ~60 Hz: at most one snapshot a refresh
constexpr Uint32 CURSOR_PHASE_MS = 250;    // on, off: two blinks a second
constexpr Uint32 NOTICE_MS = 4000;         // how long a notice stays in the title bar
// How long a display server may keep the window's thread waiting for its
// answers before the user is told, and how often that thread is looked at.
constexpr auto SERVER_PATIENCE = std::chrono::milliseconds(1500);
constexpr auto SERVER_LOOK = std::chrono::milliseconds(100);

// "vgapoly: mode 13h", "vgapoly: text mode": the program's name and what it shows.
std::string Title(const std::string& program, std::uint8_t mode) {
  return program + (mode == pc::MODE_13H ? ": mode 13h" : ": text mode");
}

class WindowFrontEnd final : public FrontEnd {
 public:
  // The console's transcript goes to standard output, as with no display,
  // and standard input is read for keys when it is a file or a pipe: its
  // bytes are keys besides the window's, and at its end every key wait
  // passes, so a run with no one at the keyboard goes to the end. A terminal
  // there is left as it is, cooked, and unread (a negative descriptor, which
  // poll leaves alone): the keys then come from the window.
  explicit WindowFrontEnd(const Options& options)
      : program_(options.program),
        scale_(options.scale),
        start_fullscreen_(options.fullscreen),
        calm_(options.calm),
        key_fd_(isatty(STDIN_FILENO) ? -1 : STDIN_FILENO),
        transcript_(STDOUT_FILENO) {}
  ~WindowFrontEnd() override { Stop(); }

  // Brings SDL and the window up on the window's thread; false with the reason if it cannot.
  bool Open(std::string& why_not) {
    std::promise<std::string> opened;
    std::future<std::string> result = opened.get_future();
    opened_ = &opened;
    thread_ = std::thread([this] { Run(); });
    // A server that takes the connection and then answers nothing (stopped,
    // or far away) holds this for as long as it likes; after a while the
    // user hears which one it is. What counts is the time the window's
    // thread spends asleep while it connects, waiting for the server's
    // answers: on a busy machine it may be slow for want of a processor,
    // which is no silence of the server's. A signal still ends the wait.
    auto waited = std::chrono::milliseconds(0);
    bool said = false;
    while (result.wait_for(SERVER_LOOK) == std::future_status::timeout) {
      if (said || !connecting_.load() || !Asleep(window_tid_.load())) continue;
      waited += SERVER_LOOK;
      if (waited < SERVER_PATIENCE) continue;
      said = true;
      std::string server;
      {
        std::lock_guard lock(trying_mutex_);
        server = trying_;
      }
      Notice("still waiting for the display server " + server + " to answer (Ctrl+C gives up)");
    }
    why_not = result.get();
    if (!why_not.empty()) {
      Finish();
      return false;
    }
    return true;
  }

  void Start(pc::Machine& machine) override {
    transcript_.Attach(machine);
    keys_.Start(machine, key_fd_, false, STDOUT_FILENO);
    ShowNoticesWith([this](const std::string& line) {
      std::lock_guard lock(notice_mutex_);
      notice_ = line;
      notice_new_ = true;
    });
    machine_.store(&machine);
    // A server lost before the program was there to break.
    if (lost_.load()) machine.Break(pc::EXIT_CONSOLE_LOST);
  }

  // With someone at the keyboard (standard input a terminal), the final
  // screen stays until a key in the window or the close button, or a break
  // from elsewhere (a signal, the terminal gone). A run whose keys come from
  // standard input ends with the program.
  void Ended(const pc::ScreenState& screen) override {
    if (key_fd_ >= 0) return;
    pc::Machine* machine = machine_.load();
    std::unique_lock lock(final_mutex_);
    final_screen_ = pc::SnapshotHandle::Of(screen);
    final_pending_ = true;
    // A break does not wake this wait, so it looks every so often.
    while (!dismissed_ && !(machine && machine->BreakPending())) {
      dismissed_changed_.wait_for(lock, std::chrono::milliseconds(FRAME_INTERVAL_MS));
    }
  }

  // The window's thread looks at `stopping_` at least once a frame.
  void Stop() override {
    ShowNoticesWith(nullptr);
    stopping_.store(true);
    Finish();
    keys_.Stop();
    transcript_.Finish(closed_.load());
    if (lost_.load() && !lost_told_) {
      lost_told_ = true;
      std::fprintf(stderr, "%s: the display server has gone away\n", program_.c_str());
    }
  }

  // A server that went away once the program had ended still ends the run so.
  int FailureStatus() const override { return lost_.load() ? pc::EXIT_CONSOLE_LOST : 0; }

  void Console(std::string_view cp437) override { transcript_.Console(cp437); }
  void ModeSet(std::uint8_t) override { transcript_.ModeSet(); }

 private:
  // Waits for the window's thread to end, or to be held for good in Xlib
  // by a server that went away, which it then leaves to the process's end.
  void Finish() {
    if (!thread_.joinable()) return;
    bool held = false;
    {
      std::unique_lock lock(finish_mutex_);
      finish_changed_.wait(lock, [this] { return finished_ || held_; });
      held = held_;
    }
    if (held) {
      thread_.detach();
      (void)picture_.release();
      HoldExit();
    } else {
      thread_.join();
    }
  }

  // Xlib's handler calls this on the window's thread, which never returns from it.
  static void ServerLost(void* self) { static_cast<WindowFrontEnd*>(self)->ServerLost(); }
  void ServerLost() {
    lost_.store(true);
    if (pc::Machine* machine = machine_.load()) machine->Break(pc::EXIT_CONSOLE_LOST);
    if (opened_ != nullptr) Opened("the display server went away as the window opened");
    {
      std::lock_guard lock(finish_mutex_);
      held_ = true;
    }
    finish_changed_.notify_all();
  }

  // Everything below runs on the window's thread.
  void Run() {
    window_tid_ = gettid();
    std::string why_not = Init();
    const bool ok = why_not.empty();
    if (!ok) Quit();
    Opened(std::move(why_not));
    if (ok) {
      Loop();
      Quit();
    }
    const std::string refused = TakeXProtocolError();
    {
      std::lock_guard lock(finish_mutex_);
      finished_ = true;
    }
    finish_changed_.notify_all();
    if (!refused.empty()) throw std::runtime_error(refused);
  }

  // Tells Open how the window came up; its promise is gone after this.
  void Opened(std::string why_not) {
    std::promise<std::string>* opened = std::exchange(opened_, nullptr);
    opened->set_value(std::move(why_not));
  }

  // The next event within `wait_ms`, or false. Under X the wait is on the
  // connection, and SDL is only asked for what has come: SDL's own wait
  // would send the window a message to wake itself by, on a connection of
  // its own, whenever an event came in meanwhile, and when the window is
  // closed just after, the server may read that message only once the
  // window has gone, and refuse it.
  bool NextEvent(SDL_Event& event, Sint32 wait_ms) {
    if (x_descriptor_ < 0) return SDL_WaitEventTimeout(&event, wait_ms) != 0;
    if (SDL_PollEvent(&event)) return true;
    pollfd connection{x_descriptor_, POLLIN, 0};
    poll(&connection, 1, wait_ms);
    return SDL_PollEvent(&event) != 0;
  }

  // A request refused is a fault of the window's: it ends the run as one
  // (fatal.h), with the words of the refusal.
  static void CheckRefusals() {
    if (const std::string refused = TakeXProtocolError(); !refused.empty()) throw std::runtime_error(refused);
  }

  std::string Init() {
    // The program's own signal handling stays in charge of SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Only the display servers that the environment names are tried (X11
    // first, as SDL itself prefers): a driver for a server that is not there
    // would print complaints of its own, or take over the console's screen.
    // SDL_VIDEODRIVER, when the user sets it, overrides these hints.
    std::string failures;
    for (const char* server : {"x11", "wayland"}) {
      const char* variable = std::strcmp(server, "x11") == 0 ? "DISPLAY" : "WAYLAND_DISPLAY";
      const char* value = std::getenv(variable);
      if (value == nullptr || *value == '\0') continue;
      const std::string tried = std::string(failures.empty() ? "" : "; ") + variable + "=" + Printable(value) + ": ";
      // A Wayland socket named relative to XDG_RUNTIME_DIR cannot be found
      // without it, and libwayland would say so on standard error in words
      // of its own, unprefixed; the reason goes with the others instead.
      if (std::strcmp(server, "wayland") == 0 && value[0] != '/' && !RuntimeDirUsable()) {
        failures += tried + "XDG_RUNTIME_DIR is not set or not a directory, so its socket cannot be found";
        continue;
      }
      {
        std::lock_guard lock(trying_mutex_);
        trying_ = std::string(variable) + "=" + Printable(value);
      }
      SDL_SetHint(SDL_HINT_VIDEODRIVER, server);
      if (std::strcmp(server, "x11") == 0) TakeXErrors(ServerLost, this);
      connecting_ = true;
      const bool up = SDL_Init(SDL_INIT_VIDEO) == 0;
      connecting_ = false;
      if (up) {
        sdl_up_ = true;
        break;
      }
      failures += tried + Printable(SDL_GetError());
    }
    if (!sdl_up_) return "no display server reachable (" + failures + ")";

    // --scale N, or the largest step that fits, and never larger than the desktop.
    const int scale = FittingScale(scale_);

    // Hidden until it is full screen, if it starts so: it shows once, as it stays.
    title_ = Title(program_, pc::MODE_TEXT);
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               SHAPE_WIDTH * scale, SHAPE_HEIGHT * scale,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) return std::string("cannot open a window: ") + SDL_GetError();
    if (std::string why_not = picture_->Open(window_); !why_not.empty()) return why_not;
    x_descriptor_ = XConnectionDescriptor(window_);
    if (start_fullscreen_) fullscreen_.Set(window_, true);
    SDL_ShowWindow(window_);
    SDL_StartTextInput();
    Render();
    return {};
  }

  void Quit() {
    picture_->Close();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdl_up_) SDL_Quit();
    sdl_up_ = false;
  }

  void Loop() {
    std::uint64_t serial = 0;
    while (!stopping_.load()) {
      pc::Machine* machine = machine_.load();
      if (machine && quit_pending_) machine->Break(pc::EXIT_WINDOW_CLOSED);
      // One snapshot a refresh: asked for now, picked up after the wait;
      // none once the program has ended and left its final screen.
      if (machine && !ended_) machine->RequestSnapshot();
      const Uint32 deadline = SDL_GetTicks() + FRAME_INTERVAL_MS;
      for (;;) {
        const Sint32 left = static_cast<Sint32>(deadline - SDL_GetTicks());
        SDL_Event event;
        if (left <= 0) break;
        if (!NextEvent(event, left)) continue;
        Handle(event);
        if (stopping_.load()) return;
      }
      CheckRefusals();
      TakeFinalScreen();
      // Calm, a pass's snapshot may wait its turn; a newer one takes its place meanwhile.
      if (machine && !ended_ && machine->LatestSnapshot(incoming_, &serial)) incoming_waiting_ = true;
      if (incoming_waiting_ && calm_.Due(incoming_->mode, CalmPace::Clock::now())) ShowIncoming();
      UpdateTitle();
      const bool cursor_now = (SDL_GetTicks() / CURSOR_PHASE_MS) % 2 == 0;
      if (cursor_now != cursor_on_) {
        cursor_on_ = cursor_now;
        if (have_screen_ && shown_->mode != pc::MODE_13H) {
          picture_->Upload(*shown_, cursor_on_);
          dirty_ = true;
        }
      }
      if (dirty_) Render();
    }
  }

  // The screen the program has ended on, once Ended hands it over, takes
  // the place of the snapshots.
  void TakeFinalScreen() {
    std::lock_guard lock(final_mutex_);
    if (!final_pending_) return;
    final_pending_ = false;
    ended_ = true;
    incoming_ = final_screen_;
    ShowIncoming();
  }

  // Makes the snapshot in `incoming_` the one shown, unless it already is.
  void ShowIncoming() {
    incoming_waiting_ = false;
    if (have_screen_ && pc::SameScreen(*incoming_, *shown_)) return;
    calm_.Shown(incoming_->mode, CalmPace::Clock::now());
    shown_ = incoming_;
    have_screen_ = true;
    picture_->Upload(*shown_, cursor_on_);
    dirty_ = true;
  }

  void Render() {
    dirty_ = false;
    picture_->Render();
  }

  // The title bar: the latest notice for a few seconds, else what the
  // window shows ("vgapoly: mode 13h"), or at the end how to close it.
  void UpdateTitle() {
    {
      std::lock_guard lock(notice_mutex_);
      if (notice_new_) {
        notice_new_ = false;
        notice_shown_ = notice_;
        notice_until_ = SDL_GetTicks() + NOTICE_MS;
      }
    }
    if (!notice_shown_.empty() && static_cast<Sint32>(SDL_GetTicks() - notice_until_) >= 0) notice_shown_.clear();
    std::string title = !notice_shown_.empty() ? notice_shown_
                        : ended_              ? program_ + ": finished, press a key to close"
                                              : Title(program_, have_screen_ ? shown_->mode : pc::MODE_TEXT);
    if (title == title_) return;
    title_ = std::move(title);
    SDL_SetWindowTitle(window_, title_.c_str());
  }

  // A key at the final screen lets the window go.
  void Dismiss() {
    if (!ended_) return;
    {
      std::lock_guard lock(final_mutex_);
      dismissed_ = true;
    }
    dismissed_changed_.notify_all();
  }

  void Handle(const SDL_Event& event) {
    pc::Machine* machine = machine_.load();
    switch (event.type) {
      case SDL_QUIT:
        // Closing the window ends the program at once, as a break would.
        closed_ = true;
        if (machine) {
          machine->Break(pc::EXIT_WINDOW_CLOSED);
        } else {
          quit_pending_ = true;
        }
        break;
      case SDL_WINDOWEVENT:
        dirty_ = true;
        break;
      case SDL_KEYDOWN: {
        const WindowKey key = WindowKeyDown(event.key.keysym.sym, event.key.keysym.mod);
        switch (key.action) {
          case WindowKey::Action::NOTHING:
            break;
          case WindowKey::Action::INPUT:
            Dismiss();
            if (!machine || ended_) break;
            if (key.input.is_key) {
              PressKey(*machine, key.input.key);
            } else {
              machine->TypeCode(key.input.code);
            }
            break;
          case WindowKey::Action::SCREENSHOT:
            // A held key takes one. The window may be a refresh behind the
            // machine, so it catches up first and then saves what it shows:
            // the file and the window agree, and both are the screen now.
            if (event.key.repeat) break;
            if (machine && !ended_ && FreshScreen(*machine, incoming_, SCREENSHOT_WAIT_MS)) {
              ShowIncoming();
              Render();
            }
            if (have_screen_) SaveScreenshot(*shown_);
            break;
          case WindowKey::Action::BREAK:
            // At the final screen the program is over: a key like any other.
            Dismiss();
            if (machine && !ended_) machine->Break(pc::EXIT_BREAK);
            break;
          case WindowKey::Action::FULLSCREEN:
            if (!event.key.repeat) {
              fullscreen_.Set(window_, !fullscreen_.On());
              dirty_ = true;
            }
            break;
        }
        break;
      }
      case SDL_TEXTINPUT:
        Dismiss();
        if (machine && !ended_) {
          for (std::uint8_t code : TextCodes(event.text.text)) machine->TypeCode(code);
        }
        break;
      default:
        break;
    }
  }

  const std::string program_;
  // The display server being tried, "DISPLAY=:0", for the word on a slow
  // one; whether the window's thread (window_tid_) is connecting to it.
  std::mutex trying_mutex_;
  std::string trying_;
  std::atomic<bool> connecting_{false};
  std::atomic<pid_t> window_tid_{0};
  const int scale_;  // --scale, or 0
  const bool start_fullscreen_;
  CalmPace calm_;  // the window's thread only
  const int key_fd_;  // standard input, when its bytes are keys; else -1
  Transcript transcript_;
  KeyReader keys_;
  std::thread thread_;
  std::atomic<pc::Machine*> machine_{nullptr};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> closed_{false};  // the user closed the window
  std::atomic<bool> lost_{false};  // the display server has gone away
  bool lost_told_ = false;
  // Open's promise, until the window's thread has kept it.
  std::promise<std::string>* opened_ = nullptr;
  // The window's thread has ended, or is held in Xlib for good.
  std::mutex finish_mutex_;
  std::condition_variable finish_changed_;
  bool finished_ = false;
  bool held_ = false;
  // The latest notice, handed over from whichever thread made it.
  std::mutex notice_mutex_;
  std::string notice_;
  bool notice_new_ = false;
  // The final screen, from the program's thread, and the key that lets it go.
  std::mutex final_mutex_;
  std::condition_variable dismissed_changed_;
  pc::SnapshotHandle final_screen_;
  bool final_pending_ = false;
  bool dismissed_ = false;

  // The window's thread only.
  bool sdl_up_ = false;
  SDL_Window* window_ = nullptr;
  int x_descriptor_ = -1;  // the X connection's, or -1
  // Left to the process's end, with the thread, when a lost server holds it.
  std::unique_ptr<WindowPicture> picture_ = std::make_unique<WindowPicture>();
  pc::SnapshotHandle incoming_;
  bool incoming_waiting_ = false;  // incoming_ is newer than what is shown
  pc::SnapshotHandle shown_;
  bool have_screen_ = false;
  bool quit_pending_ = false;
  bool ended_ = false;  // the final screen is shown
  WindowFullscreen fullscreen_;
  std::string title_;
  std::string notice_shown_;  // in the title bar until notice_until_
  Uint32 notice_until_ = 0;
  bool dirty_ = true;
  bool cursor_on_ = true;  // the text cursor's blink phase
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
