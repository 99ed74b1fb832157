// The terminal front end's hold on the terminal: it takes the alternate
// screen and raw mode at Start, gives them back at Stop, lends them to the
// shell between Suspend and Resume, and puts them back at once on a fatal
// signal (EmergencyRestore).

#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "frontend/io/foreground.h"
#include "frontend/io/notices.h"
#include "frontend/terminal/terminal_front_end.h"
#include "frontend/terminal/terminal_picture.h"
#include "frontend/terminal/terminal_query.h"
#include "frontend/terminal/text_layout.h"
#include "pc/exit_status.h"

namespace frontend {

namespace {

// How long the bytes that take and give back the screen may wait for a
// terminal that has stopped reading, before the program goes on without them.
constexpr auto LAST_WRITE_TIME = std::chrono::seconds(1);

// Leaves the terminal as the shell expects it: attributes reset, cursor
// shown, back from the alternate screen. The alternate screen is cleared
// first: a terminal resized while it was up may carry some of its rows
// over to the main screen as it leaves it (tmux does), and the picture's
// would stay above the shell's prompt.
constexpr char RESTORE[] = "\x1b[0m\x1b[H\x1b[2J\x1b[?25h\x1b[?1049l";
// Ends whatever a write cut short: a string (a sixel or kitty image) by its
// terminator, an escape sequence or a UTF-8 character by the escape itself.
constexpr char CLOSE_SEQUENCE[] = "\x1b\\";
constexpr char EMERGENCY_RESTORE[] = "\x1b\\\x1b[0m\x1b[H\x1b[2J\x1b[?25h\x1b[?1049l";
constexpr char TAKE_SCREEN[] = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[H\x1b[2J";

// The bytes that give the shell its screen back, appended to `out`.
void GiveBackScreen(TerminalWriter& writer, const TerminalPicture& picture, std::string& out) {
  // The terminal stopped reading in the middle of a frame? What it has not
  // read yet is an old picture: dropped, so the restore fits in. What it has
  // read may end inside an escape sequence or an image, which a string
  // terminator closes before the restore.
  if (writer.DropCut()) out += CLOSE_SEQUENCE;
  if (picture.pixel_mode == CHAFA_PIXEL_MODE_KITTY) out += KITTY_DROP_IMAGES;
  out += RESTORE;
}

}  // namespace

void TerminalFrontEnd::Start(pc::Machine& machine) {
  machine_ = &machine;
  TerminalPicture& picture = renderer_.NewPicture();
  picture.text_to_read = text_to_read_;
  writer_.Open(machine);
  // Started in the background (vgapoly &), the job waits, stopped, until
  // the shell brings it to the foreground, as a full-screen program should:
  // it never draws over the shell's screen. A signal meanwhile ends it with
  // nothing taken. The terminal is taken under the lock, so that a suspend
  // (or a resume) waits until it is all taken; looked at again there, the
  // foreground is still ours, as only a stop could take it away.
  std::unique_lock screen_lock(hold_.mutex, std::defer_lock);
  do {
    if (screen_lock.owns_lock()) screen_lock.unlock();
    if (!AwaitForeground({in_fd_, out_fd_}, [&machine] { return machine.BreakPending(); })) {
      if (!machine.BreakPending()) {
        Notice("the terminal is another job's, and no shell is left to bring this one to the foreground");
        machine.Break(pc::EXIT_CONSOLE_LOST);
      }
      return;
    }
    screen_lock.lock();
  } while (!InForeground(in_fd_) || !InForeground(out_fd_));
  const bool raw = in_is_terminal_ && hold_.tty.EnterRaw(in_fd_);
  std::vector<KeyInput> typed_ahead;
  bool answer_cut = false;
  if (raw && picture.pixel_mode == CHAFA_PIXEL_MODE_SYMBOLS && SameTerminal(in_fd_, out_fd_) &&
      AnswersWithSixels(in_fd_, out_fd_, typed_ahead, answer_cut)) {
    picture.pixel_mode = CHAFA_PIXEL_MODE_SIXELS;
  }
  keys_.TypedAhead(std::move(typed_ahead), answer_cut);
  if (raw && hold_.tty.SuspendCode() >= 0) keys_.SuspendOn(static_cast<std::uint8_t>(hold_.tty.SuspendCode()));
  // Notices printed on standard error would land in the middle of the
  // emulated screen and vanish with it; they wait until the terminal is back.
  hold_.holding_notices = SameTerminal(out_fd_, STDERR_FILENO);
  if (hold_.holding_notices) HoldNotices();
  ShowNoticesWith([this](const std::string& line) { renderer_.ShowNotice(line); });
  hold_.screen_taken = true;
  writer_.SendLast(TAKE_SCREEN, std::chrono::steady_clock::now() + LAST_WRITE_TIME);
  hold_.started = true;
  screen_lock.unlock();
  keys_.Start(machine, in_fd_, raw);
  renderer_.Start(machine);
}

void TerminalFrontEnd::Stop() {
  if (stop_begun_ || !machine_) return;
  stop_begun_ = true;
  ShowNoticesWith(nullptr);
  renderer_.Stop();
  keys_.Stop();
  std::lock_guard screen_lock(hold_.mutex);
  hold_.stopped = true;
  // The mode first: whatever becomes of the bytes below, the shell gets its
  // terminal back.
  hold_.tty.Restore();
  const auto deadline = std::chrono::steady_clock::now() + LAST_WRITE_TIME;
  std::string out;
  // Suspended, the screen is given back already, and giving it back again
  // would put the cursor back where the program found it, under what the
  // shell has written since; the closing text is still due.
  const bool taken = hold_.screen_taken.exchange(false);
  if (taken) GiveBackScreen(writer_, *renderer_.picture(), out);
  if (taken || hold_.suspended) {
    // The program has ended, so its thread (this one) may read the machine.
    pc::ScreenState screen;
    machine_->Snapshot(screen);
    out += FinalText(screen);
  }
  // Standard error is this terminal (that is why they were held), so the
  // notices go the same way as the text, after it, with the same deadline.
  if (hold_.holding_notices) out += TakeHeldNotices();
  hold_.holding_notices = false;
  writer_.SendLast(out, deadline);
  writer_.Close();
}

void TerminalFrontEnd::EmergencyRestore() {
  hold_.tty.Restore();
  if (hold_.screen_taken.exchange(false)) {
    // Non-blocking when it can be: a fatal fault must not wait on a reader.
    [[maybe_unused]] ssize_t n = write(writer_.fd(), EMERGENCY_RESTORE, sizeof EMERGENCY_RESTORE - 1);
  }
}

void TerminalFrontEnd::Suspend() {
  // A frame held up by a terminal that reads slowly gives way at once.
  hold_.suspend_asked = true;
  std::lock_guard screen_lock(hold_.mutex);
  hold_.suspend_asked = false;
  if (!hold_.started || hold_.stopped || hold_.suspended) return;
  Lend(true);
}

void TerminalFrontEnd::Lend(bool restore_mode) {
  hold_.suspended = true;
  if (restore_mode) {
    hold_.tty.Suspend();
  } else {
    hold_.tty.LeaveToShell();
  }
  std::string out;
  if (hold_.screen_taken.exchange(false)) GiveBackScreen(writer_, *renderer_.picture(), out);
  writer_.SendLast(out, std::chrono::steady_clock::now() + LAST_WRITE_TIME);
}

void TerminalFrontEnd::Resume() {
  std::lock_guard screen_lock(hold_.mutex);
  if (!hold_.started || hold_.stopped) return;
  if (!InForeground(in_fd_) || !InForeground(out_fd_)) {
    // Going on in the background (bg): the terminal is the shell's, and
    // stays lent as after Ctrl+Z; after a SIGSTOP it is lent now, its screen
    // given back, its mode left as the shell has set it. The job is stopped
    // again until fg, as the terminal stops a job that would take it from
    // the background.
    if (!hold_.suspended) Lend(false);
    AskToStop();
    return;
  }
  hold_.suspended = false;
  hold_.tty.Resume();
  // After a SIGSTOP the shell has drawn on our screen: all of it is drawn again.
  hold_.screen_taken = true;
  hold_.redraw = true;
  writer_.SendLast(TAKE_SCREEN, std::chrono::steady_clock::now() + LAST_WRITE_TIME);
}

}  // namespace frontend
