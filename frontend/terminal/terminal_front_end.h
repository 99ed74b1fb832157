#pragma once
// The terminal front end's class. terminal_ownership.cpp takes the terminal,
// gives it back, and lends it to the shell for a while (Ctrl+Z), holding
// what terminal_hold.h lists; terminal_renderer.h draws what the machine
// shows, on a render thread of its own; the writes go through
// terminal_writer.h, and the keys come through key_reader.h.

#include "frontend/frontend.h"
#include "frontend/io/key_reader.h"
#include "frontend/terminal/terminal_hold.h"
#include "frontend/terminal/terminal_renderer.h"
#include "frontend/terminal/terminal_writer.h"
#include "pc/machine.h"

namespace frontend {

class TerminalFrontEnd final : public FrontEnd {
 public:
  // Draws on `out_fd`; keys from `in_fd`, parsed as a terminal's when
  // `in_is_terminal` (and then in raw mode), else taken as they come. With
  // `text_to_read`, a picture too small to read the program's text by says
  // so on the last line (TerminalPicture::too_small).
  TerminalFrontEnd(int in_fd, int out_fd, bool in_is_terminal, bool calm, bool text_to_read);
  ~TerminalFrontEnd() override;

  void Start(pc::Machine& machine) override;
  void Stop() override;
  void EmergencyRestore() override;
  void Suspend() override;
  void Resume() override;

 private:
  int in_fd_;
  int out_fd_;
  bool in_is_terminal_;
  bool text_to_read_;
  pc::Machine* machine_ = nullptr;
  TerminalWriter writer_;
  TerminalHold hold_;
  KeyReader keys_;
  TerminalRenderer renderer_;
  // Gives the shell the terminal for now: its screen, and with
  // `restore_mode` the mode it had (else the mode it has set meanwhile
  // stays). Under the hold's lock.
  void Lend(bool restore_mode);

  bool stop_begun_ = false;  // the program's thread only
};

}  // namespace frontend
