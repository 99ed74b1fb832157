#pragma once
// The window's thread at work: the window opened, then a loop of one
// refresh at a time (events handled as they come, a snapshot picked up,
// the title and the cursor kept up, the picture drawn) until the run stops,
// and the window closed. Closing the window ends the program at once, as a
// break would; a key at the final screen lets the window go.

#include <SDL.h>

#include <string>

#include "frontend/frontend.h"
#include "frontend/io/keys.h"
#include "frontend/window/window_cursor.h"
#include "frontend/window/window_early_input.h"
#include "frontend/window/window_keys.h"
#include "frontend/window/window_sdl.h"
#include "frontend/window/window_servers.h"
#include "frontend/window/window_shared.h"
#include "frontend/window/window_snapshots.h"
#include "frontend/window/window_title.h"

namespace frontend {

// Everything here runs on the window's thread, and only `shared` is seen by the program's.
class WindowLoop {
 public:
  WindowLoop(WindowShared& shared, const Options& options)
      : shared_(shared),
        scale_(options.scale),
        start_fullscreen_(options.fullscreen),
        snapshots_(options.calm),
        title_(options.program) {}

  // Opens the window (SdlWindow::Open); empty, or why it cannot.
  std::string Open(DisplayServers& servers, XServerLost lost, void* context);
  // Refresh after refresh, until the run stops.
  void Run();
  void Close() { sdl_.Close(); }

 private:
  void Handle(const SDL_Event& event);
  void Key(const SDL_KeyboardEvent& event, pc::Machine* machine);
  // The program, once it is there, with what was held for it handed over first.
  pc::Machine* Machine();
  // A key for the program, or a break (a status from exit_status.h): held
  // while the program is not there yet.
  void Input(pc::Machine* machine, const KeyInput& input);
  void BreakWith(pc::Machine* machine, int status);
  // A key at the final screen lets the window go.
  void Dismiss();

  WindowShared& shared_;
  const int scale_;  // --scale, or 0
  const bool start_fullscreen_;
  SdlWindow sdl_;
  WindowSnapshots snapshots_;
  WindowTitle title_;
  CursorBlink cursor_;
  EarlyInput early_;  // what is typed before the program is there
};

}  // namespace frontend
