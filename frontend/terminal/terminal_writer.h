#pragma once
// The terminal front end's writes. The terminal is opened again,
// non-blocking, for them: a terminal that stops reading then holds no
// thread, and the shell's descriptor keeps its own flags. Where it cannot
// be opened the shell's descriptor is written, in pieces, each once the
// terminal says it will take some.

#include <atomic>
#include <chrono>
#include <functional>
#include <string_view>

#include "pc/machine.h"

namespace frontend {

class TerminalWriter {
 public:
  explicit TerminalWriter(int out_fd) : out_fd_(out_fd) {}
  TerminalWriter(const TerminalWriter&) = delete;
  TerminalWriter& operator=(const TerminalWriter&) = delete;
  ~TerminalWriter() { Close(); }

  // Opens the terminal for the writes; the machine is ended
  // (pc::EXIT_CONSOLE_LOST) when the terminal goes.
  void Open(pc::Machine& machine);
  void Close();

  // Writes `bytes` as the terminal takes them; while it takes none, asks
  // `give_up` every so often. False when given up or the terminal has gone.
  bool Send(std::string_view bytes, const std::function<bool()>& give_up);
  // Bytes written at the end, with `deadline` to get through.
  void SendLast(std::string_view bytes, std::chrono::steady_clock::time_point deadline);

  // The terminal has gone: nothing more is written.
  bool Failed() const { return failed_; }
  // A write was given up, so the terminal may be mid-sequence: what it has
  // not read yet is dropped, and true is returned once, for the caller to
  // close the sequence.
  bool DropCut();
  // The descriptor written, for a last-ditch write at signal time.
  int fd() const { return write_fd_ >= 0 ? write_fd_ : out_fd_; }

 private:
  int out_fd_;
  int write_fd_ = -1;  // -1 when the terminal cannot be opened again; out_fd_ is written then
  pc::Machine* machine_ = nullptr;
  std::atomic<bool> failed_{false};
  bool cut_ = false;
};

}  // namespace frontend
