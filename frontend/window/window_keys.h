#pragma once
// What keys pressed and text typed in the window send to the machine. SDL's
// key codes and modifiers come in as plain integers, so this header (and its
// tests' table) needs no SDL of its own.

#include <cstdint>
#include <string_view>
#include <vector>

#include "frontend/io/keys.h"

namespace frontend {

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

}  // namespace frontend
