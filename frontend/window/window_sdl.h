#pragma once
// The window itself, through SDL: video brought up on a display server
// (window_servers.h), the window made at the scale that fits, its picture
// (window_picture.h), full screen, the title, and the wait for its events.
// Everything here runs on the window's thread, from Open to Close.

#include <SDL.h>

#include <string>

#include "frontend/window/window_fullscreen.h"
#include "frontend/window/window_picture.h"
#include "frontend/window/window_servers.h"
#include "pc/screen_state.h"

namespace frontend {

class SdlWindow {
 public:
  // Brings SDL up on the first display server that answers (`servers`;
  // `lost` is called if an X server goes away), and opens the window with
  // `title`: at --scale `scale` (0 for the largest that fits), full screen
  // if `fullscreen`. Empty, or why it cannot.
  std::string Open(DisplayServers& servers, XServerLost lost, void* context, const std::string& title, int scale,
                   bool fullscreen);
  // Closes the window and lets SDL go; safe after an Open that failed.
  void Close();

  // The next event within `wait_ms`, or false.
  bool NextEvent(SDL_Event& event, Sint32 wait_ms);

  // Makes `screen` the picture, in text mode with the cursor when `cursor_on`.
  void Show(const pc::ScreenState& screen, bool cursor_on);
  // The window needs drawing anew (it was exposed, resized, or moved).
  void Touch() { dirty_ = true; }
  // Draws the picture, if anything has changed since it was drawn last.
  void Render();
  // Alt+Enter: full screen, or windowed again.
  void ToggleFullscreen();
  void SetTitle(const std::string& title);

 private:
  bool sdl_up_ = false;
  SDL_Window* window_ = nullptr;
  int x_descriptor_ = -1;  // the X connection's, or -1
  WindowPicture picture_;
  WindowFullscreen fullscreen_;
  bool dirty_ = true;
};

}  // namespace frontend
