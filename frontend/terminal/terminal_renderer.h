#pragma once
// The terminal front end's render thread. About 30 times a second it takes
// the machine's newest snapshot (snapshot_feed.h) and the latest notice
// (render_inbox.h), and writes what changed of them (terminal_frame.h)
// under the terminal's lock (terminal_hold.h), as fast as the terminal
// reads, giving way to a stop or a suspend.

#include <memory>
#include <string>
#include <thread>

#include "frontend/terminal/render_inbox.h"
#include "frontend/terminal/terminal_frame.h"
#include "frontend/terminal/terminal_hold.h"
#include "frontend/terminal/terminal_picture.h"
#include "frontend/terminal/terminal_writer.h"
#include "pc/machine.h"

namespace frontend {

class TerminalRenderer {
 public:
  // Draws through `writer` on the terminal `out_fd`, under `hold`'s lock.
  TerminalRenderer(TerminalWriter& writer, TerminalHold& hold, int out_fd, bool calm)
      : writer_(writer), hold_(hold), out_fd_(out_fd), frame_(calm) {}
  TerminalRenderer(const TerminalRenderer&) = delete;
  TerminalRenderer& operator=(const TerminalRenderer&) = delete;
  ~TerminalRenderer() { Stop(); }

  // Makes the picture's side of chafa from the environment as it is now,
  // for the front end to settle its graphics before Start.
  TerminalPicture& NewPicture();
  // The picture made, null before; after Start its pixel mode stays as it
  // was, and other threads may read it.
  const TerminalPicture* picture() const { return picture_.get(); }
  // Starts the thread, drawing `machine`'s snapshots.
  void Start(pc::Machine& machine);
  // `line` is shown on the terminal's last line for a while; from any thread.
  void ShowNotice(const std::string& line) { inbox_.Post(line); }
  // Ends the thread and waits for it; safe to call twice.
  void Stop();

 private:
  void Loop();

  TerminalWriter& writer_;
  TerminalHold& hold_;
  int out_fd_;
  pc::Machine* machine_ = nullptr;
  std::unique_ptr<TerminalPicture> picture_;
  TerminalFrame frame_;  // the render thread's
  RenderInbox inbox_;
  std::thread thread_;
};

}  // namespace frontend
