#pragma once
// The keys a front end can see and the DOS key codes each one types. Every
// front end (terminal escape sequences, SDL key events) maps what it reads
// onto Key, and this one table says what the program receives: an ordinary
// key is one code, an extended key is 0 followed by its PC scan code.

#include <array>
#include <cstdint>
#include <span>

#include "pc/machine.h"

namespace frontend {

enum class Key : std::uint8_t {
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Enter,
  Escape,
  Backspace,
  Tab,
};

struct KeyMeaning {
  Key key;
  std::uint8_t length;  // how many codes the key types: 0, 1 or 2
  std::array<std::uint8_t, 2> codes;
};

// One row per Key, in the enum's order. F12 types nothing: it is the
// screenshot key, and the program never sees it.
inline constexpr std::array<KeyMeaning, 26> KEY_MEANINGS = {{
    {Key::Up, 2, {0, 72}},       {Key::Down, 2, {0, 80}},   {Key::Left, 2, {0, 75}},   {Key::Right, 2, {0, 77}},
    {Key::Home, 2, {0, 71}},     {Key::End, 2, {0, 79}},    {Key::PageUp, 2, {0, 73}}, {Key::PageDown, 2, {0, 81}},
    {Key::Insert, 2, {0, 82}},   {Key::Delete, 2, {0, 83}}, {Key::F1, 2, {0, 59}},     {Key::F2, 2, {0, 60}},
    {Key::F3, 2, {0, 61}},       {Key::F4, 2, {0, 62}},     {Key::F5, 2, {0, 63}},     {Key::F6, 2, {0, 64}},
    {Key::F7, 2, {0, 65}},       {Key::F8, 2, {0, 66}},     {Key::F9, 2, {0, 67}},     {Key::F10, 2, {0, 68}},
    {Key::F11, 2, {0, 133}},     {Key::F12, 0, {0, 0}},     {Key::Enter, 1, {13, 0}},  {Key::Escape, 1, {27, 0}},
    {Key::Backspace, 1, {8, 0}}, {Key::Tab, 1, {9, 0}},
}};

constexpr std::span<const std::uint8_t> DosCodes(Key key) {
  const KeyMeaning& meaning = KEY_MEANINGS[static_cast<std::size_t>(key)];
  return std::span<const std::uint8_t>(meaning.codes.data(), meaning.length);
}

// Checks the table's rows line up with the enum, so DosCodes can index it.
constexpr bool KeyTableInOrder() {
  for (std::size_t i = 0; i < KEY_MEANINGS.size(); ++i) {
    if (static_cast<std::size_t>(KEY_MEANINGS[i].key) != i) return false;
  }
  return true;
}
static_assert(KeyTableInOrder());

// What one key press amounts to: either a Key or a plain character code.
struct KeyInput {
  bool is_key = false;
  Key key = Key::Escape;  // when is_key
  std::uint8_t code = 0;  // when !is_key

  static KeyInput Of(Key k) { return {true, k, 0}; }
  static KeyInput Code(std::uint8_t c) { return {false, Key::Escape, c}; }
  bool operator==(const KeyInput&) const = default;
};

// What every front end does with a key but F12 (the screenshot, which each
// front end saves its own way, screenshot.h): pushes its codes into the
// machine. A key pressed while the type-ahead buffer is full is lost, as on
// a PC.
void PressKey(pc::Machine& machine, Key key);
// The same for a KeyInput: a Key's codes, or its one code.
void Type(pc::Machine& machine, const KeyInput& input);

}  // namespace frontend
