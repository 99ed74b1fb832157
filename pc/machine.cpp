// The emulated PC. Everything here runs on the program's thread except the
// host-side calls that are documented as thread-safe in pc/machine.h; those
// touch only the key queue, the break flag and the snapshot slot.

#include "pc/machine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <thread>

#include "pc/default_palette.h"
#include "pc/font.h"

namespace pc {
namespace {

// Mode-13h vertical timing in scan lines from the top of the frame: 400
// lines drawn (200 rows, each scanned twice), blanking for the other 49,
// and the sync pulse inside the blanking.
constexpr int LINES_PER_FRAME = 449;
constexpr int DISPLAY_LINES = 400;
constexpr int RETRACE_FIRST_LINE = 412;
// Reads of 3DAh closer together than this, this many times in a row, are a program polling it.
constexpr double TIGHT_POLL_SECONDS = 5e-6;
constexpr int TIGHT_POLLS = 64;
constexpr int RETRACE_LINES = 2;
constexpr std::uint8_t STATUS_DISPLAY_DISABLED = 0x01;

// Teletype geometry of mode 13h: 8 x 8 cells over 320 x 200 pixels.
constexpr int GRAPHICS_COLUMNS = FRAME_WIDTH / 8;
constexpr int CELL_PIXELS = 8;
constexpr std::uint8_t GLYPH_COLOUR = 7;
constexpr std::uint16_t BLANK_CELL = ' ' | TEXT_ATTRIBUTE << 8;

constexpr int KEY_CTRL_C = 3;
constexpr int BREAK_STATUS = 130;  // what a shell reports for a program ended by Ctrl+C
constexpr int ENDED_INPUT_KEY = 13;  // Enter, so every later pause passes

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::uint32_t CalendarSeconds() { return static_cast<std::uint32_t>(std::time(nullptr)); }

}  // namespace

Machine::Machine() { Reset(); }

void Machine::Reset() {
  host_ = nullptr;
  segment_.fill(0);
  dac_.fill(0);
  dac_read_index_ = dac_read_step_ = 0;
  dac_write_index_ = dac_write_step_ = 0;
  last_status_read_ = 0;
  tight_polls_ = 0;
  mode_ = MODE_TEXT;
  text_.fill(BLANK_CELL);
  cursor_row_ = cursor_column_ = 0;
  {
    std::lock_guard lock(keys_mutex_);
    keys_.clear();
    input_ended_ = false;
    break_status_.store(0, std::memory_order_relaxed);
    break_pending_.store(false, std::memory_order_release);
  }
  snapshot_requested_.store(false, std::memory_order_relaxed);
  {
    std::lock_guard lock(snapshot_mutex_);
    snapshot_ = ScreenState{};
    snapshot_serial_ = 0;
  }
  calendar_clock_ = nullptr;
  monotonic_clock_ = nullptr;
  port_watcher_ = nullptr;
  sleeper_ = nullptr;
  rand_state_ = 1;
}

// ---- Break and snapshots ----

void Machine::ThrowBreak() const {
  // Poll saw the flag with a relaxed load; this pairs with Break's release
  // store so the status read below is the one stored with the flag.
  (void)break_pending_.load(std::memory_order_acquire);
  throw Terminated{break_status_.load(std::memory_order_relaxed)};
}

void Machine::Break(int status) {
  {
    std::lock_guard lock(keys_mutex_);
    if (!break_pending_.load(std::memory_order_relaxed)) {
      break_status_.store(status, std::memory_order_relaxed);
      break_pending_.store(true, std::memory_order_release);
    }
  }
  keys_changed_.notify_all();
}

void Machine::RequestSnapshot() {
  snapshot_requested_.store(true, std::memory_order_relaxed);
  // A program blocked in a key wait makes no other call; wake it to serve this.
  { std::lock_guard lock(keys_mutex_); }
  keys_changed_.notify_all();
}

void Machine::PublishSnapshot() {
  snapshot_requested_.store(false, std::memory_order_relaxed);
  {
    std::lock_guard lock(snapshot_mutex_);
    Capture(snapshot_);
    ++snapshot_serial_;
  }
  snapshot_published_.notify_all();
}

bool Machine::LatestSnapshot(ScreenState& out, std::uint64_t* serial) {
  std::lock_guard lock(snapshot_mutex_);
  if (snapshot_serial_ <= *serial) return false;
  out = snapshot_;
  *serial = snapshot_serial_;
  return true;
}

bool Machine::WaitSnapshot(std::uint64_t serial, int timeout_ms) {
  std::unique_lock lock(snapshot_mutex_);
  return snapshot_published_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                      [&] { return snapshot_serial_ > serial; });
}

void Machine::Capture(ScreenState& out) const {
  out.mode = mode_;
  std::memcpy(out.frame.data(), segment_.data(), FRAME_BYTES);
  out.dac = dac_;
  out.text = text_;
  out.cursor_row = cursor_row_;
  out.cursor_column = cursor_column_;
}

// ---- Ports ----

std::uint8_t Machine::In(std::uint16_t port) {
  Poll();
  if (port != INPUT_STATUS_1) tight_polls_ = 0;
  switch (port) {
    case INPUT_STATUS_1:
      return InputStatus1();
    case DAC_DATA: {
      const std::uint8_t value = dac_[dac_read_index_ * 3 + dac_read_step_];
      if (++dac_read_step_ == 3) {
        dac_read_step_ = 0;
        ++dac_read_index_;  // wraps from 255 to 0, as the hardware's 8-bit latch does
      }
      return value;
    }
    case DAC_WRITE_INDEX:
      return dac_write_index_;
    default:
      return 0xFF;  // nothing on the bus
  }
}

void Machine::Out(std::uint16_t port, std::uint8_t value) {
  Poll();
  tight_polls_ = 0;
  switch (port) {
    case DAC_READ_INDEX:
      dac_read_index_ = value;
      dac_read_step_ = 0;
      break;
    case DAC_WRITE_INDEX:
      dac_write_index_ = value;
      dac_write_step_ = 0;
      break;
    case DAC_DATA:
      dac_[dac_write_index_ * 3 + dac_write_step_] = value & 0x3F;  // the DAC keeps six bits
      if (++dac_write_step_ == 3) {
        dac_write_step_ = 0;
        ++dac_write_index_;
      }
      break;
    default:
      break;
  }
  if (port_watcher_) port_watcher_(port, value);
}

// A program that polls for the retrace spins a host core at full speed for
// most of each frame. When the port has been read many times in a row,
// each read within a few microseconds of the last, and the retrace is still
// more than 2 ms away, the machine sleeps until a millisecond before it.
// The program then sees the same bits with fewer reads. A loop that does
// real work between its reads is never made to sleep.
//
// A sleep can run late, past the retrace it was aimed at, which the program
// would then miss. So the read after a sleep is taken as at the retrace's
// first line at the latest: the program sees the bit set, and its next read
// sees it clear.
std::uint8_t Machine::InputStatus1() {
  double seconds = MonotonicSeconds();
  tight_polls_ = seconds - last_status_read_ < TIGHT_POLL_SECONDS ? tight_polls_ + 1 : 0;
  if (tight_polls_ >= TIGHT_POLLS && (!monotonic_clock_ || sleeper_)) {
    const double frame = std::floor(seconds * REFRESH_HZ);
    const double retrace_at = (frame + (RETRACE_FIRST_LINE + 0.5) / LINES_PER_FRAME) / REFRESH_HZ;
    if (retrace_at - seconds > 0.002) {
      const double nap = retrace_at - seconds - 0.001;
      if (sleeper_) {
        sleeper_(nap);
      } else {
        std::this_thread::sleep_for(std::chrono::duration<double>(nap));
      }
      seconds = std::min(MonotonicSeconds(), retrace_at);
      tight_polls_ = 0;
    }
  }
  last_status_read_ = seconds;
  const double frames = seconds * REFRESH_HZ;
  const double line = (frames - std::floor(frames)) * LINES_PER_FRAME;
  std::uint8_t status = 0;
  if (line >= DISPLAY_LINES) status |= STATUS_DISPLAY_DISABLED;
  if (line >= RETRACE_FIRST_LINE && line < RETRACE_FIRST_LINE + RETRACE_LINES) {
    status |= STATUS_VERTICAL_RETRACE;
  }
  if (status & STATUS_VERTICAL_RETRACE) tight_polls_ = 0;  // the poll has found what it waits for
  return status;
}

double Machine::MonotonicSeconds() const { return monotonic_clock_ ? monotonic_clock_() : SteadySeconds(); }

// ---- BIOS video ----

void Machine::VideoInterrupt(std::uint16_t ax) {
  Poll();
  const auto function = static_cast<std::uint8_t>(ax >> 8);
  const auto mode = static_cast<std::uint8_t>(ax & 0xFF);
  if (function != 0x00) return;
  if (mode == MODE_13H) {
    segment_.fill(0);
    std::memcpy(dac_.data(), DEFAULT_DAC, DAC_BYTES);
  } else if (mode == MODE_TEXT) {
    // The DAC is left as it is: text mode shows nothing of it that the program can see.
    text_.fill(BLANK_CELL);
  } else {
    return;
  }
  mode_ = mode;
  cursor_row_ = cursor_column_ = 0;
  if (host_) host_->ModeSet(mode);
}

int Machine::Columns() const { return mode_ == MODE_13H ? GRAPHICS_COLUMNS : TEXT_COLUMNS; }

void Machine::ConsoleWrite(std::string_view cp437) {
  Poll();
  for (char byte : cp437) Teletype(static_cast<std::uint8_t>(byte));
  if (host_) host_->Console(cp437);
}

void Machine::Teletype(std::uint8_t code) {
  switch (code) {
    case '\a':
      break;
    case '\b':
      if (cursor_column_ > 0) --cursor_column_;
      break;
    case '\t':
      // The runtime expands a tab into spaces up to the next multiple of 8.
      do {
        PutGlyph(' ');
      } while (cursor_column_ % 8 != 0);
      break;
    case '\r':
      cursor_column_ = 0;
      break;
    case '\n':
      // The runtime writes LF as CR LF.
      cursor_column_ = 0;
      NewLine();
      break;
    default:
      PutGlyph(code);
      break;
  }
}

void Machine::PutGlyph(std::uint8_t code) {
  if (mode_ == MODE_13H) {
    std::uint8_t* cell = segment_.data() + cursor_row_ * CELL_PIXELS * FRAME_WIDTH + cursor_column_ * CELL_PIXELS;
    for (int y = 0; y < CELL_PIXELS; ++y) {
      const std::uint8_t bits = FONT_8X8[code][y];
      for (int x = 0; x < CELL_PIXELS; ++x) {
        cell[y * FRAME_WIDTH + x] = (bits & (0x80 >> x)) ? GLYPH_COLOUR : 0;
      }
    }
  } else {
    text_[cursor_row_ * TEXT_COLUMNS + cursor_column_] = static_cast<std::uint16_t>(code | TEXT_ATTRIBUTE << 8);
  }
  // The BIOS wraps as soon as the last column is written, not at the next glyph.
  if (++cursor_column_ == Columns()) {
    cursor_column_ = 0;
    NewLine();
  }
}

void Machine::NewLine() {
  if (cursor_row_ + 1 < TEXT_ROWS) {
    ++cursor_row_;
  } else {
    ScrollUp();
  }
}

void Machine::ScrollUp() {
  if (mode_ == MODE_13H) {
    constexpr int ROW_BYTES = CELL_PIXELS * FRAME_WIDTH;
    std::memmove(segment_.data(), segment_.data() + ROW_BYTES, FRAME_BYTES - ROW_BYTES);
    std::fill_n(segment_.data() + FRAME_BYTES - ROW_BYTES, ROW_BYTES, std::uint8_t{0});
  } else {
    std::copy(text_.begin() + TEXT_COLUMNS, text_.end(), text_.begin());
    std::fill(text_.end() - TEXT_COLUMNS, text_.end(), BLANK_CELL);
  }
}

// ---- DOS: keys, clock, rand ----

void Machine::PushKey(std::uint8_t code) {
  {
    std::lock_guard lock(keys_mutex_);
    keys_.push_back(code);
  }
  keys_changed_.notify_all();
}

void Machine::EndInput() {
  {
    std::lock_guard lock(keys_mutex_);
    input_ended_ = true;
  }
  keys_changed_.notify_all();
}

int Machine::ReadKey() {
  Poll();
  // What the wait shows is published first, so a front end shows the same.
  PublishSnapshot();
  if (host_) host_->KeyWait(snapshot_);  // only this thread writes snapshot_
  std::unique_lock lock(keys_mutex_);
  for (;;) {
    keys_changed_.wait(lock, [&] {
      return !keys_.empty() || input_ended_ || break_pending_.load(std::memory_order_relaxed) ||
             snapshot_requested_.load(std::memory_order_relaxed);
    });
    if (break_pending_.load(std::memory_order_relaxed)) ThrowBreak();
    if (!keys_.empty()) break;
    if (input_ended_) return ENDED_INPUT_KEY;
    // A snapshot asked for while we wait: the screen is still the one above.
    lock.unlock();
    PublishSnapshot();
    lock.lock();
  }
  const int code = keys_.front();
  keys_.pop_front();
  if (code == KEY_CTRL_C) {
    lock.unlock();
    Break(BREAK_STATUS);
    ThrowBreak();
  }
  return code;
}

std::uint32_t Machine::Time() {
  Poll();
  return calendar_clock_ ? calendar_clock_() : CalendarSeconds();
}

int Machine::Rand() {
  rand_state_ = rand_state_ * 214013u + 2531011u;
  return static_cast<int>((rand_state_ >> 16) & 0x7FFF);
}

void Machine::SetCalendarClock(std::function<std::uint32_t()> clock) { calendar_clock_ = std::move(clock); }

void Machine::SetMonotonicClock(std::function<double()> clock) { monotonic_clock_ = std::move(clock); }

void Machine::SetSleeper(std::function<void(double)> sleeper) { sleeper_ = std::move(sleeper); }

void Machine::WatchPortWrites(std::function<void(std::uint16_t, std::uint8_t)> watcher) {
  port_watcher_ = std::move(watcher);
}

std::uint8_t Machine::Mode() const { return mode_; }

const std::uint8_t* Machine::Dac() const { return dac_.data(); }

std::uint16_t Machine::TextCell(int row, int column) const {
  if (row < 0 || row >= TEXT_ROWS || column < 0 || column >= TEXT_COLUMNS) return 0;
  return text_[row * TEXT_COLUMNS + column];
}

int Machine::CursorRow() const { return cursor_row_; }

int Machine::CursorColumn() const { return cursor_column_; }

Machine& TheMachine() {
  // Never destroyed: a thread that calls exit() (Xlib does on a fatal X error)
  // must not pull the machine from under threads still waiting in it.
  static Machine& machine = *new Machine;
  return machine;
}

}  // namespace pc
