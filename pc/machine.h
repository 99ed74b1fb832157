#pragma once
// The emulated PC that the program runs on: the VGA's frame memory, its DAC
// and status ports, the BIOS video service with its teletype text, the DOS
// console with its key queue, the clock and the C runtime's rand.
//
// The program reaches the machine through screen/vga.h and pc/dos.h only.
// Front ends reach it through the host side below: they are told of console
// output and mode switches, fetch snapshots of the screen, and feed keys.
// Tests use the same host side and may also swap the clocks.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>

#include "pc/screen_state.h"

namespace pc {

// VGA ports the machine answers.
inline constexpr std::uint16_t DAC_READ_INDEX = 0x3C7;
inline constexpr std::uint16_t DAC_WRITE_INDEX = 0x3C8;
inline constexpr std::uint16_t DAC_DATA = 0x3C9;
inline constexpr std::uint16_t INPUT_STATUS_1 = 0x3DA;
inline constexpr std::uint8_t STATUS_VERTICAL_RETRACE = 0x08;

// The modelled mode-13h refresh: 449 lines a frame at 70 Hz (70.086 Hz on a real card).
inline constexpr double REFRESH_HZ = 70.086;

// Thrown out of the call into the machine that notices the program must end:
// a break (Ctrl+C, Ctrl-Break, a closed window), a signal, or a console that
// can no longer be written. The entry's caller catches it.
struct Terminated {
  int status;  // the process's exit status
};

// What a front end is told, on the program's thread, as it happens. Every
// method must return quickly: copy, queue or write, never render here.
class Host {
 public:
  virtual ~Host() = default;
  // Bytes the program printed (code page 437), in order, one call per printf.
  virtual void Console(std::string_view cp437) { (void)cp437; }
  // The BIOS has switched to `mode` and cleared the screen.
  virtual void ModeSet(std::uint8_t mode) { (void)mode; }
  // The program is about to wait for a key; `screen` is what it shows now.
  virtual void KeyWait(const ScreenState& screen) { (void)screen; }
};

class Machine {
 public:
  Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Power on: frame memory and DAC zeroed, text mode 03h with a blank screen,
  // the key queue empty, input open, no break pending, rand reseeded to 1,
  // the host clocks restored and no host attached.
  void Reset();

  // ---- The program's side (through screen/vga.h and pc/dos.h) ----

  std::uint8_t* FrameSegment() { return segment_.data(); }  // segment A000h, 65,536 bytes
  std::uint8_t In(std::uint16_t port);
  void Out(std::uint16_t port, std::uint8_t value);
  void VideoInterrupt(std::uint16_t ax);  // int 10h; function 00h sets the mode in AL
  void ConsoleWrite(std::string_view cp437);  // teletype output of one printf
  int ReadKey();  // DOS function 08h: next key code, no echo; 3 is a break
  std::uint32_t Time();  // calendar clock, whole seconds
  int Rand();  // 0..32767

  // ---- The host's side (front ends, app, tests) ----

  void Attach(Host* host) { host_ = host; }  // nullptr detaches

  void PushKey(std::uint8_t code);  // one key code into the type-ahead queue
  void EndInput();  // no more keys will come: every key wait returns at once
  // End the program from any thread (signal, Ctrl+C, closed window, broken pipe).
  // The program's thread throws Terminated{status} from its next call into the machine.
  // Not async-signal-safe (it takes the key queue's lock): a signal handler
  // should hand the signal to a thread that calls this.
  void Break(int status);
  bool BreakPending() const { return break_pending_.load(std::memory_order_relaxed); }

  // Snapshots. A front end asks for one at its own pace, from any thread; the
  // program's thread copies the screen at its next call into the machine, so
  // the drawing loop pays one copy per request and nothing in between.
  void RequestSnapshot();
  // Copies the latest snapshot into `out` if it is newer than `*serial`,
  // updates `*serial` and returns true; returns false otherwise.
  bool LatestSnapshot(ScreenState& out, std::uint64_t* serial);
  // Blocks up to `timeout_ms` for a snapshot newer than `serial`.
  bool WaitSnapshot(std::uint64_t serial, int timeout_ms);

  // Clocks, swappable for tests. The calendar clock backs Time(); the
  // monotonic one (seconds as a double) drives the 3DAh retrace bit.
  void SetCalendarClock(std::function<std::uint32_t()> clock);
  void SetMonotonicClock(std::function<double()> clock);
  // How the machine sleeps while a program polls 3DAh (seconds). With a
  // swapped monotonic clock and no sleeper, it never sleeps.
  void SetSleeper(std::function<void(double seconds)> sleeper);
  // Called after every port write has taken effect, on the program's thread;
  // for tests that follow what the DAC goes through. Empty: nobody watches.
  void WatchPortWrites(std::function<void(std::uint16_t port, std::uint8_t value)> watcher);

  // Direct views of the live machine, for tests and for the program's thread.
  void Capture(ScreenState& out) const;  // copy of what the display shows now
  std::uint8_t Mode() const;
  const std::uint8_t* Dac() const;  // 768 six-bit components, red, green, blue per entry
  std::uint16_t TextCell(int row, int column) const;  // character | attribute << 8
  int CursorRow() const;
  int CursorColumn() const;

 private:
  // Serves a pending break or snapshot request; on the drawing path, so it
  // costs two relaxed loads when nothing is asked.
  void Poll() {
    if (break_pending_.load(std::memory_order_relaxed)) ThrowBreak();
    if (snapshot_requested_.load(std::memory_order_relaxed)) PublishSnapshot();
  }
  [[noreturn]] void ThrowBreak() const;
  void PublishSnapshot();
  std::uint8_t InputStatus1();
  double MonotonicSeconds() const;
  void Teletype(std::uint8_t code);
  void PutGlyph(std::uint8_t code);
  void NewLine();
  void ScrollUp();
  int Columns() const;

  Host* host_ = nullptr;
  std::array<std::uint8_t, 65536> segment_{};
  std::atomic<bool> break_pending_{false};
  std::atomic<int> break_status_{0};

  // VGA DAC: one index latch and component step for reads, one for writes.
  std::array<std::uint8_t, DAC_BYTES> dac_{};
  std::uint8_t dac_read_index_ = 0;
  std::uint8_t dac_read_step_ = 0;
  std::uint8_t dac_write_index_ = 0;
  std::uint8_t dac_write_step_ = 0;
  // Polling of 3DAh: when it was last read, and how many reads in a row,
  // outside a retrace and with no other port access between, came close together.
  double last_status_read_ = 0;
  int tight_polls_ = 0;

  // BIOS video state. The cursor counts cells of the current mode: 80 x 25
  // in text, 40 x 25 in mode 13h.
  std::uint8_t mode_ = MODE_TEXT;
  std::array<std::uint16_t, TEXT_COLUMNS * TEXT_ROWS> text_{};
  int cursor_row_ = 0;
  int cursor_column_ = 0;

  // Type-ahead queue, shared with the front ends' threads.
  std::mutex keys_mutex_;
  std::condition_variable keys_changed_;
  std::deque<std::uint8_t> keys_;
  bool input_ended_ = false;

  // The published snapshot. Only the program's thread writes it.
  std::atomic<bool> snapshot_requested_{false};
  std::mutex snapshot_mutex_;
  std::condition_variable snapshot_published_;
  ScreenState snapshot_;
  std::uint64_t snapshot_serial_ = 0;

  std::function<std::uint32_t()> calendar_clock_;
  std::function<double()> monotonic_clock_;  // empty: steady_clock, read directly
  std::function<void(std::uint16_t, std::uint8_t)> port_watcher_;
  std::function<void(double)> sleeper_;  // empty: the host's sleep
  std::uint32_t rand_state_ = 1;
};

// The one machine the program runs on.
Machine& TheMachine();

}  // namespace pc
