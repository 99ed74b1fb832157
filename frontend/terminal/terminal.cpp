// The terminal front end: the emulated screen shown in the terminal the
// program was started from, on its alternate screen. Text mode is real text
// (code page 437 as Unicode) laid out as the 80 x 25 screen lays it out;
// mode 13h is a picture drawn with libchafa (sixel or kitty graphics where
// the terminal has them, else Unicode symbols in colour), fitted to the
// terminal in the 4:3 shape of a VGA monitor. A render thread of its own
// asks the machine for snapshots about 30 times a second and redraws only
// what changed; an input thread turns the terminal's bytes into keys. A
// notice (a screenshot saved) shows for a few seconds on the terminal's last
// line: over the screen's bottom row when the screen takes every row, which
// is drawn again once the notice has gone. Ctrl+Z suspends as full-screen
// programs do: the host's signal thread gives the terminal back to the shell
// (Suspend), stops the process, and on SIGCONT takes the terminal again and
// has the whole screen redrawn (Resume). How a screen becomes the terminal's
// bytes is in terminal_picture.h; what is asked of the terminal first, its
// size and its graphics, in terminal_query.h.

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frontend/frontend.h"
#include "frontend/io/calm_pace.h"
#include "frontend/io/key_parser.h"
#include "frontend/io/key_reader.h"
#include "frontend/io/keys.h"
#include "frontend/io/notices.h"
#include "frontend/io/tty_mode.h"
#include "frontend/terminal/terminal_picture.h"
#include "frontend/terminal/terminal_query.h"
#include "frontend/terminal/terminal_writer.h"
#include "frontend/terminal/text_layout.h"
#include "pc/exit_status.h"

namespace frontend {

namespace {

// How often the render thread asks for a snapshot: enough to watch the
// triangles being drawn, few enough that the drawing loop does not notice.
constexpr auto FRAME_INTERVAL = std::chrono::milliseconds(33);
// How long the bytes that take and give back the screen may wait for a
// terminal that has stopped reading, before the program goes on without them.
constexpr auto LAST_WRITE_TIME = std::chrono::seconds(1);
// How long a notice stays on the terminal's last line.
constexpr auto NOTICE_TIME = std::chrono::seconds(4);

// Leaves the terminal as the shell expects it: attributes reset, cursor
// shown, back from the alternate screen.
constexpr char RESTORE[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
// Ends whatever a write cut short: a string (a sixel or kitty image) by its
// terminator, an escape sequence or a UTF-8 character by the escape itself.
constexpr char CLOSE_SEQUENCE[] = "\x1b\\";
constexpr char EMERGENCY_RESTORE[] = "\x1b\\\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr char TAKE_SCREEN[] = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[H\x1b[2J";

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

TerminalFrontEnd::TerminalFrontEnd(int in_fd, int out_fd, bool in_is_terminal, bool calm)
    : in_fd_(in_fd), out_fd_(out_fd), writer_(out_fd), in_is_terminal_(in_is_terminal), calm_(calm) {}

TerminalFrontEnd::~TerminalFrontEnd() { Stop(); }

void TerminalFrontEnd::Start(pc::Machine& machine) {
  machine_ = &machine;
  picture_ = std::make_unique<TerminalPicture>();
  writer_.Open(machine);
  const bool raw = in_is_terminal_ && tty_.EnterRaw(in_fd_);
  std::vector<KeyInput> typed_ahead;
  if (raw && picture_->pixel_mode == CHAFA_PIXEL_MODE_SYMBOLS && SameTerminal(in_fd_, out_fd_) &&
      AnswersWithSixels(in_fd_, out_fd_, typed_ahead)) {
    picture_->pixel_mode = CHAFA_PIXEL_MODE_SIXELS;
  }
  keys_.TypedAhead(std::move(typed_ahead));
  if (raw && tty_.SuspendCode() >= 0) keys_.SuspendOn(static_cast<std::uint8_t>(tty_.SuspendCode()));
  // Notices printed on standard error would land in the middle of the
  // emulated screen and vanish with it; they wait until the terminal is back.
  holding_notices_ = SameTerminal(out_fd_, STDERR_FILENO);
  if (holding_notices_) HoldNotices();
  ShowNoticesWith([this](const std::string& line) {
    {
      std::lock_guard lock(stop_mutex_);
      notice_ = line;
      notice_until_ = std::chrono::steady_clock::now() + NOTICE_TIME;
      notice_changed_ = true;
    }
    stop_changed_.notify_all();
  });
  screen_taken_ = true;
  writer_.SendLast(TAKE_SCREEN, std::chrono::steady_clock::now() + LAST_WRITE_TIME);
  keys_.Start(machine, in_fd_, raw);
  render_thread_ = std::thread([this] { RenderLoop(); });
}

void TerminalFrontEnd::GiveBackScreen(std::string& out) {
  // The terminal stopped reading in the middle of a frame? What it has not
  // read yet is an old picture: dropped, so the restore fits in. What it has
  // read may end inside an escape sequence or an image, which a string
  // terminator closes before the restore.
  if (writer_.DropCut()) out += CLOSE_SEQUENCE;
  if (picture_->pixel_mode == CHAFA_PIXEL_MODE_KITTY) out += KITTY_DROP_IMAGES;
  out += RESTORE;
}

void TerminalFrontEnd::Stop() {
  if (stop_begun_ || !machine_) return;
  stop_begun_ = true;
  ShowNoticesWith(nullptr);
  {
    std::lock_guard lock(stop_mutex_);
    stopping_ = true;
  }
  stop_changed_.notify_all();
  if (render_thread_.joinable()) render_thread_.join();
  keys_.Stop();
  std::lock_guard screen_lock(screen_mutex_);
  stopped_ = true;
  // The mode first: whatever becomes of the bytes below, the shell gets its
  // terminal back.
  tty_.Restore();
  const auto deadline = std::chrono::steady_clock::now() + LAST_WRITE_TIME;
  std::string out;
  // Suspended, the screen is given back already; the closing text is still due.
  if (screen_taken_.exchange(false) || suspended_) {
    GiveBackScreen(out);
    // The program has ended, so its thread (this one) may read the machine.
    pc::ScreenState screen;
    machine_->Snapshot(screen);
    out += FinalText(screen);
  }
  // Standard error is this terminal (that is why they were held), so the
  // notices go the same way as the text, after it, with the same deadline.
  if (holding_notices_) out += TakeHeldNotices();
  holding_notices_ = false;
  writer_.SendLast(out, deadline);
  writer_.Close();
}

void TerminalFrontEnd::EmergencyRestore() {
  tty_.Restore();
  if (screen_taken_.exchange(false)) {
    // Non-blocking when it can be: a fatal fault must not wait on a reader.
    [[maybe_unused]] ssize_t n = write(writer_.fd(), EMERGENCY_RESTORE, sizeof EMERGENCY_RESTORE - 1);
  }
}

void TerminalFrontEnd::Suspend() {
  // A frame held up by a terminal that reads slowly gives way at once.
  suspend_asked_ = true;
  std::lock_guard screen_lock(screen_mutex_);
  suspend_asked_ = false;
  if (!machine_ || stopped_ || suspended_) return;
  suspended_ = true;
  tty_.Suspend();
  std::string out;
  if (screen_taken_.exchange(false)) GiveBackScreen(out);
  writer_.SendLast(out, std::chrono::steady_clock::now() + LAST_WRITE_TIME);
}

void TerminalFrontEnd::Resume() {
  std::lock_guard screen_lock(screen_mutex_);
  if (!machine_ || stopped_) return;
  suspended_ = false;
  tty_.Resume();
  // After a SIGSTOP the shell has drawn on our screen: all of it is drawn again.
  screen_taken_ = true;
  redraw_ = true;
  writer_.SendLast(TAKE_SCREEN, std::chrono::steady_clock::now() + LAST_WRITE_TIME);
}

bool TerminalFrontEnd::Stopping() {
  std::lock_guard lock(stop_mutex_);
  return stopping_;
}

void TerminalFrontEnd::RenderLoop() {
  pc::ScreenState latest;
  pc::ScreenState screen;  // the newest screen that differs from the one before
  bool have_screen = false;
  bool screen_drawn = false;  // `screen` is on the terminal
  bool have_shown = false;    // something is on the terminal, of this size and mode
  TermSize shown_size;
  std::uint8_t shown_mode = 0;
  int rows_taken = 0;  // by the screen shown
  std::string notice_shown;  // on the last line now
  bool notice_covers = false;  // and over the screen's bottom row
  std::uint64_t serial = 0;
  std::string out;
  auto next_frame = std::chrono::steady_clock::now();
  for (;;) {
    machine_->RequestSnapshot();
    machine_->WaitSnapshot(serial, static_cast<int>(FRAME_INTERVAL.count()));
    if (machine_->LatestSnapshot(latest, &serial) && (!have_screen || !pc::SameScreen(latest, screen))) {
      screen = latest;
      have_screen = true;
      screen_drawn = false;
    }
    const TermSize size = QueryTermSize(out_fd_);
    // The latest notice, on the last line while its time lasts.
    std::string notice;
    {
      std::lock_guard lock(stop_mutex_);
      notice_changed_ = false;
      if (std::chrono::steady_clock::now() < notice_until_) notice = notice_;
    }
    {
      std::lock_guard screen_lock(screen_mutex_);
      if (redraw_) {
        redraw_ = false;
        have_shown = false;
      }
      out.clear();
      // A notice that goes, or gives way to another, from over the
      // screen's bottom row gives the row back: the screen is drawn again.
      if (notice != notice_shown && notice_covers) screen_drawn = false;
      // A new mode or a new size leaves nothing of the old picture standing.
      const bool whole = !have_shown || size != shown_size || screen.mode != shown_mode;
      // Suspended, the shell has the terminal: nothing is written until Resume.
      // Calm, a pass's picture waits its turn unless the whole screen is due.
      const auto now = std::chrono::steady_clock::now();
      const bool draw = have_screen && !suspended_ &&
                        (whole || (!screen_drawn && calm_.Due(screen.mode, now)));
      if (draw) {
        if (whole) out += "\x1b[0m\x1b[2J";
        if (screen.mode == pc::MODE_13H) {
          picture_->Fit(size);
          out += "\x1b[?25l";
          picture_->Picture(screen, out);
          rows_taken = picture_->canvas_rows;
        } else {
          rows_taken = TextFrame(screen, size, out);
        }
        screen_drawn = true;
        calm_.Shown(screen.mode, now);
        shown_size = size;
        shown_mode = screen.mode;
      }
      // The notice goes on the last line, which a redraw may have cleared
      // or drawn over. Where it lay over the screen, the redraw above has
      // put the row back, and clearing the line would wipe it again.
      if ((draw || have_shown) && !suspended_ && (notice != notice_shown || (draw && !notice.empty()))) {
        if (!notice.empty() || !notice_covers) NoticeLine(notice, size.rows, size.columns, out);
        notice_shown = notice;
        notice_covers = !notice.empty() && rows_taken >= size.rows;
      }
      if (!out.empty()) {
        const bool sent = writer_.Send(out, [this] { return Stopping() || suspend_asked_; });
        if (!sent && (Stopping() || writer_.Failed())) return;
        // Cut short by a suspend, it is drawn whole once the terminal is back.
        if (draw) have_shown = sent;
      }
    }
    next_frame += FRAME_INTERVAL;
    const auto now = std::chrono::steady_clock::now();
    if (next_frame < now) next_frame = now;
    std::unique_lock lock(stop_mutex_);
    if (stop_changed_.wait_until(lock, next_frame, [this] { return stopping_ || notice_changed_; }) && stopping_) {
      return;
    }
  }
}

std::unique_ptr<FrontEnd> Create(const Options& options, std::string& why_not) {
  const bool in_terminal = isatty(STDIN_FILENO);
  const bool out_terminal = isatty(STDOUT_FILENO);
  if (!out_terminal) {
    why_not = "standard output is not a terminal";
    return nullptr;
  }
  // Without a terminal type, or with the one that says the terminal can
  // only print line after line, nothing can be drawn in place.
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) {
    why_not = std::string(term == nullptr ? "TERM is not set" : *term == '\0' ? "TERM is empty" : "TERM is dumb") +
              ", so the terminal cannot be drawn in";
    return nullptr;
  }
  // Named, the terminal is wanted for keys too; under "auto" a file or pipe
  // on standard input still gives the keys, as with no display at all.
  if (options.display == "terminal" && !in_terminal) {
    why_not = "standard input is not a terminal";
    return nullptr;
  }
  return std::make_unique<TerminalFrontEnd>(STDIN_FILENO, STDOUT_FILENO, in_terminal, options.calm);
}

}  // namespace

extern const Driver TERMINAL_DRIVER = {
    "terminal",
    "the terminal: text as text, mode 13h as a picture",
    "the terminal if standard output is one with a TERM other than dumb",
    Create,
};

}  // namespace frontend
