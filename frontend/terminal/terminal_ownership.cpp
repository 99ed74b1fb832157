// The terminal front end's hold on the terminal: it takes the alternate
// screen and raw mode at Start, gives them back at Stop, lends them to the
// shell between Suspend and Resume, and puts them back at once on a fatal
// signal (EmergencyRestore).

#include <chrono>
#include <string>
#include <vector>

#include "frontend/io/notices.h"
#include "frontend/terminal/terminal_front_end.h"
#include "frontend/terminal/terminal_query.h"
#include "frontend/terminal/text_layout.h"

namespace frontend {

namespace {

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

}  // namespace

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

}  // namespace frontend
