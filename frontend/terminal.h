#pragma once
// The terminal front end: the emulated screen shown in the terminal the
// program was started from, on its alternate screen. Text mode is real text
// (code page 437 as Unicode) laid out as the 80 x 25 screen lays it out;
// mode 13h is a picture drawn with libchafa (sixel or kitty graphics where
// the terminal has them, else Unicode symbols in colour), fitted to the
// terminal in the 4:3 shape of a VGA monitor. A render thread of its own
// asks the machine for snapshots about 30 times a second and redraws only
// what changed; an input thread turns the terminal's bytes into keys.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frontend/frontend.h"
#include "frontend/key_reader.h"
#include "frontend/tty_mode.h"

namespace frontend {

// The emulated text screen as lines of a terminal `width` columns wide.
struct TextLayout {
  std::vector<std::string> lines;  // UTF-8, trailing blanks trimmed
  int cursor_line = 0;
  int cursor_column = 0;
};

// Rows 0 to the last one in use (the last non-blank one, or the cursor's),
// each cut into pieces of `width` cells when the terminal is narrower than
// 80 columns, as a line of the emulated screen would wrap on it.
TextLayout LayOutText(const pc::ScreenState& screen, int width);

// What stays in the terminal after the end when the machine is in text
// mode: each row in use with a newline, so the shell's prompt comes where
// the emulated cursor was. Empty in mode 13h.
std::string FinalText(const pc::ScreenState& screen);

class TerminalFrontEnd : public FrontEnd {
 public:
  // Draws on `out_fd`; keys from `in_fd`, parsed as a terminal's when
  // `in_is_terminal` (and then in raw mode), else taken as they come.
  TerminalFrontEnd(int in_fd, int out_fd, bool in_is_terminal);
  ~TerminalFrontEnd() override;

  void Start(pc::Machine& machine) override;
  void Stop() override;
  void EmergencyRestore() override;

 private:
  struct Renderer;
  void RenderLoop();
  // Writes `bytes` as the terminal takes them; while it takes none, asks
  // `give_up` every so often. False when given up or the terminal has gone.
  bool Send(std::string_view bytes, const std::function<bool()>& give_up);
  bool Stopping();
  // Bytes written at the end, with `deadline` to get through.
  void SendLast(std::string_view bytes, std::chrono::steady_clock::time_point deadline);

  int in_fd_;
  int out_fd_;
  // The terminal opened again, non-blocking, for our writes: a terminal that
  // stops reading then holds no thread, and the shell's descriptor keeps its
  // own flags. -1 when it cannot be opened; out_fd_ is written then.
  int write_fd_ = -1;
  bool in_is_terminal_;
  pc::Machine* machine_ = nullptr;
  TtyMode tty_;
  KeyReader keys_;
  std::unique_ptr<Renderer> renderer_;
  std::thread render_thread_;
  std::mutex stop_mutex_;
  std::condition_variable stop_changed_;
  bool stopping_ = false;
  std::atomic<bool> output_failed_{false};
  bool write_cut_ = false;         // a write was given up: the terminal may be mid-sequence
  bool holding_reports_ = false;   // standard error is this terminal, under our screen
  volatile bool screen_taken_ = false;  // the alternate screen is up
  bool stopped_ = false;
};

std::unique_ptr<FrontEnd> CreateTerminal(const Options& options, std::string& why_not);

}  // namespace frontend
