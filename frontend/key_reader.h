#pragma once
// The thread that reads standard input into the machine's key queue, shared
// by the terminal and the none front ends. From a terminal (in raw mode) the
// bytes go through the escape parser; from a file or a pipe they are the key
// codes as they stand. At the end of the input, or when it cannot be read,
// the machine is told no more keys will come, so every key wait passes.
// F12 saves a screenshot, on a thread of its own (screenshot.h).

#include <atomic>
#include <thread>

#include "frontend/key_parser.h"
#include "frontend/screenshot.h"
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
  // Ends the thread promptly, wherever it is; safe to call twice.
  void Stop();

 private:
  void Run();
  void Deliver(const std::vector<KeyInput>& inputs);
  void EndOfInput();

  pc::Machine* machine_ = nullptr;
  int fd_ = -1;
  bool parse_escapes_ = false;
  int output_fd_ = -1;
  int suspend_code_ = -1;  // none
  int wake_[2] = {-1, -1};
  std::thread thread_;
  KeyParser parser_;
  ScreenshotQueue screenshots_;
};

}  // namespace frontend
