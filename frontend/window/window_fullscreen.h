#pragma once
// Full screen for the window, on and off (Alt+Enter, --fullscreen). A window
// manager makes a window full screen when asked, and SDL asks it. An X
// server with no window manager leaves the window as it is, while SDL takes
// it for desktop-sized from then on: the picture would be laid out for a size
// the window does not have, drawn too large, cut off and shifted. There the
// window is moved and sized over the whole desktop by hand instead, and
// given back its place and size after; SDL sees the real size then, as it
// does after any resize. Everything here runs on the window's thread.

struct SDL_Window;

namespace frontend {

class WindowFullscreen {
 public:
  // Makes `window` full screen, or windowed again; nothing if it already is.
  void Set(SDL_Window* window, bool on);
  bool On() const { return on_; }

 private:
  bool on_ = false;
  bool by_hand_ = false;  // on, with no window manager to do it
  // Where the window was and how large, to give back after full screen by hand.
  int windowed_x_ = 0;
  int windowed_y_ = 0;
  int windowed_width_ = 0;
  int windowed_height_ = 0;
};

}  // namespace frontend
