#pragma once
// The thread that reads standard input into the machine's key queue, shared
// by the front ends. From a terminal (in raw mode) the bytes go through the
// escape parser; from a file or a pipe they are the key codes as they stand.
// At the end of the input, or when it cannot be read, the machine is told no
// more keys will come, so every key wait passes. F12 saves a screenshot, on
// a thread of its own (screenshot.h), and the terminal's suspend character
// stops the process as it would in cooked mode.
//
// The queue holds a few keys only (pc::DosConsole::TYPE_AHEAD_KEYS), so what
// the reader does when it is full depends on who types. A file or a pipe is
// a script: every byte counts, so the reader keeps what it has read, stops
// reading and sleeps until the program takes a key; memory stays flat and
// no core spins, however much input waits. A terminal is a person: the
// reader goes on reading, so that Ctrl+C still breaks at once, and the keys
// typed or pasted beyond the buffer are lost, as on a PC.

#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "frontend/io/key_parser.h"
#include "frontend/io/screenshot.h"
#include "pc/machine.h"

namespace frontend {

class KeyReader {
 public:
  KeyReader() = default;
  KeyReader(const KeyReader&) = delete;
  KeyReader& operator=(const KeyReader&) = delete;
  ~KeyReader() { Stop(); }

  // Starts reading `fd`; `parse_escapes` for a terminal's bytes. With an
  // `output_fd` the thread also watches it, and once its reader has gone (a
  // pipe closed at the far end) ends the program as a failed write would
  // (pc::EXIT_CONSOLE_LOST), without waiting for the next text, which may be
  // a whole pass away.
  void Start(pc::Machine& machine, int fd, bool parse_escapes, int output_fd = -1);
  // From a terminal, `code` (the terminal's suspend character, Ctrl+Z as a
  // rule) suspends the process, as the terminal would in cooked mode: it is
  // sent SIGTSTP, which the host's signal thread takes. Before Start.
  void SuspendOn(std::uint8_t code) { suspend_code_ = code; }
  // From a terminal, keys the front end read itself before the reader
  // began (while it waited for the terminal to answer a question): the
  // thread delivers them first, as if it had read them. Before Start.
  void TypedAhead(std::vector<KeyInput> inputs) { typed_ahead_ = std::move(inputs); }
  // Ends the thread promptly, wherever it is; safe to call twice.
  void Stop();

 private:
  void Run();
  void Deliver(const std::vector<KeyInput>& inputs);
  void QueueHeld();
  void EndOfInput();

  pc::Machine* machine_ = nullptr;
  int fd_ = -1;
  bool parse_escapes_ = false;
  int output_fd_ = -1;
  int suspend_code_ = -1;   // none
  int wake_[2] = {-1, -1};  // a byte here stops the thread
  int room_[2] = {-1, -1};  // a byte here: the program took a key from a full queue
  std::thread thread_;
  KeyParser parser_;
  std::vector<KeyInput> typed_ahead_;  // delivered first
  // What was read from a file or a pipe: bytes [held_from_, held_to_) are
  // still to be queued.
  std::uint8_t buffer_[256] = {};
  std::size_t held_from_ = 0;
  std::size_t held_to_ = 0;
  ScreenshotQueue screenshots_;
};

}  // namespace frontend
