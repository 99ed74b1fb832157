// The board: it owns the parts, routes the program's calls to them, and
// serves what the host's threads ask for at the program's next call. All of
// it runs on the program's thread except the host's calls documented as
// safe from any thread in pc/machine.h; those touch only the key queue, the
// requests and the snapshot slot.

#include "pc/machine.h"

#include <chrono>
#include <cstring>

#include "pc/exit_status.h"
#include "screen/vga.h"

namespace pc {

Machine::Machine(internal::RuntimeLink& link) : link_(link) {
  UseClock(nullptr);
  for (std::uint16_t port : {DAC_READ_INDEX, DAC_WRITE_INDEX, DAC_DATA}) bus_.Plug(port, &dac_ports_);
  bus_.Plug(INPUT_STATUS_1, &status_ports_);
  Reset();
}

void Machine::Reset() {
  memory_.fill(0);
  dac_.Reset();
  status_.Reset();
  bios_.Reset();
  console_.Reset();
  mouse_.Reset();
  snapshots_.Reset();
  serve_cost_ = ServeCost{};
  {
    std::lock_guard lock(break_mutex_);
    break_status_.store(0, std::memory_order_relaxed);
    link_.requests.store(0, std::memory_order_relaxed);
  }
  link_.rand_state = 1;
}

// ---- Breaks and snapshots ----

void Machine::Break(int status) {
  {
    std::lock_guard lock(break_mutex_);
    if (!BreakPending()) {
      break_status_.store(status, std::memory_order_relaxed);
      link_.requests.fetch_or(BREAK, std::memory_order_release);
    }
  }
  console_.Wake();
}

void Machine::TypeCode(std::uint8_t code) {
  if (code == CTRL_C) {
    Break(EXIT_BREAK);
  } else {
    PushKey(code);  // dropped when the type-ahead buffer is full
  }
}

void Machine::RequestSnapshot() {
  link_.requests.fetch_or(SNAPSHOT, std::memory_order_relaxed);
  console_.Wake();  // a program blocked in a key wait makes no other call; wake it to serve this
}

void Machine::ServeRequests() {
  const unsigned requests = link_.requests.load(std::memory_order_relaxed);
  if (requests & BREAK) ThrowBreak();
  if (requests & SNAPSHOT) PublishSnapshot();
}

void Machine::ThrowBreak() const {
  // The request was seen with a relaxed load; this pairs with Break's release
  // so that the status read below is the one stored with the request.
  (void)link_.requests.load(std::memory_order_acquire);
  throw Terminated{break_status_.load(std::memory_order_relaxed)};
}

// The monotonic clock, in nanoseconds.
static std::int64_t MonotonicNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void Machine::PublishSnapshot() {
  link_.requests.fetch_and(~SNAPSHOT, std::memory_order_relaxed);
  // Two clock reads a snapshot, at most some 60 a second: what they cost is
  // itself a small part of what they measure.
  const std::int64_t cpu_start = ThreadCpuNanoseconds();
  const std::int64_t wall_start = MonotonicNanoseconds();
  snapshots_.Publish([this](ScreenState& out) { Snapshot(out); });
  serve_cost_.cpu_ns += ThreadCpuNanoseconds() - cpu_start;
  serve_cost_.wall_ns += MonotonicNanoseconds() - wall_start;
  ++serve_cost_.snapshots;
}

void Machine::Snapshot(ScreenState& out) const {
  out.mode = bios_.mode();
  std::memcpy(out.frame.data(), memory_.data(), FRAME_BYTES);
  out.dac = dac_.colours();
  out.text = bios_.text();
  out.cursor_row = bios_.cursor_row();
  out.cursor_column = bios_.cursor_column();
  out.mouse = mouse_.Cursor();
}

// ---- The program's calls ----

std::uint8_t Machine::In(std::uint16_t port) {
  Poll();
  if (port != INPUT_STATUS_1) status_.OtherAccess();
  return bus_.In(port);
}

void Machine::Out(std::uint16_t port, std::uint8_t value) {
  Poll();
  status_.OtherAccess();
  bus_.Out(port, value);
}

void Machine::VideoInterrupt(std::uint16_t ax, std::uint16_t bx, std::uint16_t cx, std::uint16_t dx) {
  Poll();
  if (bios_.Interrupt(ax, bx, cx, dx) && host_) host_->ModeSet(bios_.mode());
}

void Machine::ConsoleWrite(std::string_view cp437) {
  Poll();
  bios_.Teletype(cp437);
  if (host_) host_->Console(cp437);
}

int Machine::ReadKey() {
  Poll();
  // What the wait shows is published first, so a front end shows the same.
  PublishSnapshot();
  if (host_) host_->KeyWait(snapshots_.last());
  for (;;) {
    const int code =
        console_.NextKey(*link_.clock, [this] { return link_.requests.load(std::memory_order_relaxed) != 0; });
    if (code == DosConsole::INTERRUPTED) {
      ServeRequests();  // a snapshot asked for while we wait: the screen is still the one above
      continue;
    }
    if (code == CTRL_C) {
      Break(EXIT_BREAK);
      ThrowBreak();
    }
    return code;
  }
}

int Machine::KeyWaiting() {
  Poll();
  // DOS looks for a break here too: a Ctrl+C next in the buffer ends the program.
  const int next = console_.PeekKey();
  if (next == CTRL_C) {
    Break(EXIT_BREAK);
    ThrowBreak();
  }
  return next == DosConsole::NO_KEY ? 0x00 : 0xFF;
}

std::uint32_t Machine::Time() {
  Poll();
  return link_.clock->CalendarSeconds();
}

MouseRegisters Machine::MouseInterrupt(MouseRegisters in) {
  Poll();
  return mouse_.Interrupt(in);
}

Machine& TheMachine() {
  // Never destroyed: a thread that calls exit() (Xlib does on a fatal X error)
  // must not pull the machine from under threads still waiting in it.
  static Machine& machine = *new Machine(internal::runtime_link);
  return machine;
}

}  // namespace pc
