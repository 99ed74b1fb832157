#pragma once
// The emulated PC that the program runs on, as a board of its parts: the
// VGA's frame memory, its DAC and status port on the I/O bus, the BIOS
// video service with its teletype, the DOS console's keys, the mouse and its
// driver, the clock and the slot where snapshots of the screen wait for the
// front ends.
//
// The program reaches the board through screen/vga.h and pc/dos.h only.
// Front ends reach it through the host's side below: they are told of
// console output, mode switches and key waits, fetch snapshots of the
// screen, and feed keys and the mouse. Tests use the same side.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string_view>
#include <utility>

#include "pc/bios_video.h"
#include "pc/clock.h"
#include "pc/dac.h"
#include "pc/dos.h"
#include "pc/dos_console.h"
#include "pc/host.h"
#include "pc/mouse.h"
#include "pc/port_bus.h"
#include "pc/screen_state.h"
#include "pc/snapshot_slot.h"
#include "pc/status_port.h"

namespace pc {

class Machine {
 public:
  Machine() : Machine(own_link_) {}
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Power on: frame memory and DAC zeroed, text mode 03h with a blank
  // screen, the key queue empty, input open, the mouse's driver as its reset
  // leaves it and its buttons up, no break pending, nothing published, rand's
  // generator back at 1. The host, the clock, the devices on the bus and
  // whether a mouse is plugged in are wiring, and stay as they are.
  void Reset();

  // ---- The program's side (through screen/vga.h and pc/dos.h) ----

  std::uint8_t* FrameSegment() { return memory_.data(); }  // segment A000h, 65,536 bytes
  std::uint8_t In(std::uint16_t port);
  void Out(std::uint16_t port, std::uint8_t value);
  // int 10h: 00h sets the mode in AL, 02h moves the cursor, 09h writes a character CX times.
  void VideoInterrupt(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0);
  void ConsoleWrite(std::string_view cp437);  // teletype output of one printf
  int ReadKey();                              // DOS function 08h: next key code, no echo; 3 is a break
  int KeyWaiting();                           // DOS function 0Bh: FFh if a key is waiting, else 00h; 3 next is a break
  std::uint32_t Time();                       // calendar clock, whole seconds, after serving what is asked
  MouseRegisters MouseInterrupt(MouseRegisters in);  // int 33h, the mouse driver (pc/dos.h)
  // Serves a pending break or snapshot request, as every call above does
  // first; on the drawing path, so it costs one relaxed load when nothing is asked.
  void Poll() {
    if (link_.requests.load(std::memory_order_relaxed) != 0) [[unlikely]]
      ServeRequests();
  }

  // ---- The host's side (front ends, app, tests) ----

  void Attach(Host* host) { host_ = host; }  // nullptr detaches
  // The clock the board keeps time with and waits on; nullptr: the host's own.
  void UseClock(Clock* clock) { link_.clock = clock ? clock : &host_clock; }

  // One key into the type-ahead buffer, from any thread and never blocking:
  // a code, or 0 and a scan code. False, and the key not queued, when the
  // buffer is full (DosConsole::TYPE_AHEAD_KEYS keys).
  bool PushKey(std::uint8_t code) { return console_.PushKey(code); }
  bool PushKey(std::span<const std::uint8_t> codes) { return console_.PushKey(codes); }
  // `call` runs when the program takes a key after a push was refused; see DosConsole::OnRoom.
  void OnKeyRoom(std::function<void()> call) { console_.OnRoom(std::move(call)); }
  // A character typed at a keyboard, from any thread: Ctrl+C (CTRL_C) breaks
  // at once (EXIT_BREAK), wherever the program is and however full the
  // buffer; any other code is queued, and lost if the buffer is full, as on a PC.
  // A Ctrl+C pushed as a key instead waits its turn in the queue.
  void TypeCode(std::uint8_t code);
  void EndInput() { console_.EndInput(); }  // no more keys will come: every key wait returns at once

  // The mouse, from any thread. A front end that feeds it plugs it in as it
  // starts, and only where a person can use it: a program that finds a mouse
  // may wait on it as well as on the keys, and a closed input ends no such
  // wait. Until it is plugged in, int 33h finds no driver. Power on keeps it
  // plugged in or out, and puts the driver and the buttons as a reset leaves them.
  void PlugMouse(bool plugged) { mouse_.Plug(plugged); }
  // The pointer at `across` and `down`, fractions of the picture's width and
  // height: 0 at its left or top edge, 1 at its right or bottom edge, beyond
  // them where the pointer is past an edge (a drag out of the picture). The
  // driver maps them onto its 640 x 200 and keeps the cursor in its range.
  void MoveMouse(double across, double down) { mouse_.Move(across, down); }
  // The buttons held now (MOUSE_LEFT | MOUSE_RIGHT): a change is a press or
  // a release where the cursor is, which the program's next look finds
  // however soon the button went back. A click is a move, a press and a release.
  void MouseButtons(unsigned held) { mouse_.Hold(held); }
  // End the program from any thread (signal, Ctrl+C, closed window, broken pipe).
  // The program's thread throws Terminated{status} from its next call into
  // the machine; the first status given is the one it ends with. Not
  // async-signal-safe (it takes locks): a signal handler should hand the
  // signal to a thread that calls this.
  void Break(int status);
  bool BreakPending() const { return (link_.requests.load(std::memory_order_relaxed) & BREAK) != 0; }
  // On the program's thread, where it has made its last call into the
  // machine: ends it (throws Terminated) if a break came in since, as its
  // next call would have, so a break that came too late for any still counts.
  void ThrowPendingBreak() {
    if (BreakPending()) ServeRequests();
  }

  // Snapshots. A front end asks for one at its own pace, from any thread; the
  // program's thread copies the screen at its next call into the machine, so
  // the drawing loop pays one copy per request and nothing in between.
  void RequestSnapshot();
  // A handle on the latest snapshot in `out` (no copy: it stays as it is
  // while held) if it is newer than `*serial`, updates `*serial` and returns
  // true; returns false otherwise.
  bool LatestSnapshot(SnapshotHandle& out, std::uint64_t* serial) { return snapshots_.Latest(out, serial); }
  // Blocks up to `timeout_ms` for a snapshot newer than `serial`.
  bool WaitSnapshot(std::uint64_t serial, int timeout_ms) { return snapshots_.Wait(serial, timeout_ms); }
  // A snapshot taken at once: what the display shows now, on the program's
  // thread (or once it has ended).
  void Snapshot(ScreenState& out) const;

  // What handing snapshots over has cost the program's thread since power
  // on: how many, the thread's processor time in them (the copy into a free
  // buffer, and the swap under the slot's lock) and the time they took by
  // the clock (any time the thread was not running as well). Read it on the
  // program's thread, or once it has ended.
  struct ServeCost {
    std::uint64_t snapshots = 0;
    std::int64_t cpu_ns = 0;
    std::int64_t wall_ns = 0;
  };
  const ServeCost& serve_cost() const { return serve_cost_; }

  // The I/O bus: puts `device` at `port` (3C0h..3DFh), returning what was there.
  PortDevice* Plug(std::uint16_t port, PortDevice* device) { return bus_.Plug(port, device); }

 private:
  friend Machine& TheMachine();
  static constexpr unsigned BREAK = 1;
  static constexpr unsigned SNAPSHOT = 2;

  explicit Machine(internal::RuntimeLink& link);
  [[gnu::cold]] void ServeRequests();
  [[noreturn]] void ThrowBreak() const;
  void PublishSnapshot();

  internal::RuntimeLink own_link_;  // a board of its own; the program's board uses the runtime's
  internal::RuntimeLink& link_;     // the requests to serve, rand's state and the clock
  Host* host_ = nullptr;

  VideoMemory memory_{};
  Dac dac_;
  StatusPort status_{link_.clock};
  PortsOf<Dac> dac_ports_{dac_};
  PortsOf<StatusPort> status_ports_{status_};
  PortBus bus_;
  BiosVideo bios_{memory_, dac_};
  DosConsole console_;
  Mouse mouse_;
  SnapshotSlot snapshots_;
  ServeCost serve_cost_;

  std::mutex break_mutex_;  // makes the first break's status the one that stays
  std::atomic<int> break_status_{0};
};

// The one machine the program runs on.
Machine& TheMachine();

}  // namespace pc
