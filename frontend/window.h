#pragma once
// The window front end: the emulated display in an SDL2 window, as a VGA
// monitor showed it. The 320 x 200 frame (and the 640 x 400 text screen) fill
// a 4:3 box, pixels sharp, scaled in whole steps and centred with black bars.
// Keys typed in the window reach the machine as DOS key codes, and so do the
// bytes of standard input when it is no terminal; the console text also goes
// to standard output, as the none front end writes it.
//
// SDL runs on one thread of the window's own, from SDL_Init to SDL_Quit: the
// program keeps the main thread, and SDL sees a single thread throughout.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/frontend.h"
#include "frontend/key_parser.h"

namespace frontend {

// Makes the window, or returns nullptr with the reason when no display
// server can be reached.
std::unique_ptr<FrontEnd> CreateWindow(const Options& options, std::string& why_not);

// What a key pressed in the window does, apart from the characters it types
// (those come as text, see TextCodes).
struct WindowKey {
  enum class Action { NOTHING, INPUT, SCREENSHOT, BREAK, FULLSCREEN };
  Action action = Action::NOTHING;
  KeyInput input;  // for INPUT

  bool operator==(const WindowKey&) const = default;
};

// The meaning of an SDL key press: `keycode` an SDL_Keycode, `modifiers` its SDL_Keymod.
WindowKey WindowKeyDown(std::int32_t keycode, std::uint16_t modifiers);

// The code page 437 codes of text typed into the window (SDL's UTF-8);
// characters that code page 437 lacks are dropped.
std::vector<std::uint8_t> TextCodes(std::string_view utf8);

// Where the picture goes in a window of `width` x `height`: the largest
// whole multiple of 320 x 240 that fits, centred; below 320 x 240, the
// largest 4:3 box that fits.
struct Box {
  int x, y, width, height;
  bool operator==(const Box&) const = default;
};
Box PictureBox(int width, int height);

}  // namespace frontend
