#pragma once
// The none front end: nothing is drawn. What the program prints goes to
// standard output as UTF-8, byte for byte (code page 437 translated), and
// a mode switch starts a new line when the text before it did not end one,
// so each screen of the transcript begins on a line of its own.

#include <memory>
#include <string>

#include "frontend/frontend.h"
#include "frontend/key_reader.h"
#include "frontend/tty_mode.h"

namespace frontend {

// Exit status when the console can no longer be written (a broken pipe).
inline constexpr int BROKEN_PIPE_STATUS = 141;

class NoneFrontEnd : public FrontEnd {
 public:
  // Keys come from `in_fd`, text goes to `out_fd`. With `raw_terminal` a
  // terminal on `in_fd` is put into raw mode, so single keys reach the program.
  NoneFrontEnd(int in_fd, int out_fd, bool raw_terminal);
  ~NoneFrontEnd() override { Stop(); }

  void Start(pc::Machine& machine) override;
  void Stop() override;
  void EmergencyRestore() override { tty_.Restore(); }

  void Console(std::string_view cp437) override;
  void ModeSet(std::uint8_t mode) override;

 private:
  void Write(std::string_view utf8);

  int in_fd_;
  int out_fd_;
  bool raw_terminal_;
  pc::Machine* machine_ = nullptr;
  bool at_line_start_ = true;  // nothing written yet counts as a line start
  bool failed_ = false;
  TtyMode tty_;
  KeyReader keys_;
};

std::unique_ptr<FrontEnd> CreateNone(const Options& options, std::string& why_not);

}  // namespace frontend
