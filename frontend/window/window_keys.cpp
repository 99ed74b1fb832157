#include "frontend/window/window_keys.h"

#include <SDL.h>

#include "pc/cp437.h"

namespace frontend {

namespace {

// The keypad's digits and point, which type digits when Num Lock is on (they
// arrive as text then) and are the cursor block's keys when it is off.
Key KeypadKey(SDL_Keycode keycode, bool* found) {
  *found = true;
  switch (keycode) {
    case SDLK_KP_8: return Key::Up;
    case SDLK_KP_2: return Key::Down;
    case SDLK_KP_4: return Key::Left;
    case SDLK_KP_6: return Key::Right;
    case SDLK_KP_7: return Key::Home;
    case SDLK_KP_1: return Key::End;
    case SDLK_KP_9: return Key::PageUp;
    case SDLK_KP_3: return Key::PageDown;
    case SDLK_KP_0: return Key::Insert;
    case SDLK_KP_PERIOD: return Key::Delete;
    default: *found = false; return Key::Escape;
  }
}

bool NamedKey(SDL_Keycode keycode, Key* key) {
  switch (keycode) {
    case SDLK_UP: *key = Key::Up; return true;
    case SDLK_DOWN: *key = Key::Down; return true;
    case SDLK_LEFT: *key = Key::Left; return true;
    case SDLK_RIGHT: *key = Key::Right; return true;
    case SDLK_HOME: *key = Key::Home; return true;
    case SDLK_END: *key = Key::End; return true;
    case SDLK_PAGEUP: *key = Key::PageUp; return true;
    case SDLK_PAGEDOWN: *key = Key::PageDown; return true;
    case SDLK_INSERT: *key = Key::Insert; return true;
    case SDLK_DELETE: *key = Key::Delete; return true;
    case SDLK_F1: *key = Key::F1; return true;
    case SDLK_F2: *key = Key::F2; return true;
    case SDLK_F3: *key = Key::F3; return true;
    case SDLK_F4: *key = Key::F4; return true;
    case SDLK_F5: *key = Key::F5; return true;
    case SDLK_F6: *key = Key::F6; return true;
    case SDLK_F7: *key = Key::F7; return true;
    case SDLK_F8: *key = Key::F8; return true;
    case SDLK_F9: *key = Key::F9; return true;
    case SDLK_F10: *key = Key::F10; return true;
    case SDLK_F11: *key = Key::F11; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: *key = Key::Enter; return true;
    case SDLK_ESCAPE: *key = Key::Escape; return true;
    case SDLK_BACKSPACE: *key = Key::Backspace; return true;
    case SDLK_TAB: *key = Key::Tab; return true;
    default: return false;
  }
}

}  // namespace

WindowKey WindowKeyDown(std::int32_t keycode, std::uint16_t modifiers) {
  using Action = WindowKey::Action;
  const bool ctrl = modifiers & KMOD_CTRL;
  const bool alt = modifiers & KMOD_ALT;
  if (keycode == SDLK_F12) return {Action::SCREENSHOT, {}};
  // Pause is Break on a PC keyboard when Ctrl is held; SDL reports both as Pause.
  if (keycode == SDLK_PAUSE) return {Action::BREAK, {}};
  if (alt && (keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER)) return {Action::FULLSCREEN, {}};
  // Ctrl with a letter types its control code (Ctrl+C is 3, the break);
  // SDL sends no text for these, so they are read from the key itself.
  if (ctrl && !alt && keycode >= SDLK_a && keycode <= SDLK_z) {
    return {Action::INPUT, KeyInput::Code(static_cast<std::uint8_t>(keycode - SDLK_a + 1))};
  }
  Key key;
  if (NamedKey(keycode, &key)) return {Action::INPUT, KeyInput::Of(key)};
  bool keypad = false;
  key = KeypadKey(keycode, &keypad);
  if (keypad && !(modifiers & KMOD_NUM)) return {Action::INPUT, KeyInput::Of(key)};
  return {};
}

std::vector<std::uint8_t> TextCodes(std::string_view utf8) {
  std::vector<std::uint8_t> codes;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > utf8.size()) break;  // SDL hands over whole characters
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    if (c >= 0x20 && c < 0x7F) {
      codes.push_back(static_cast<std::uint8_t>(c));
      continue;
    }
    for (int code = 0x80; code <= 0xFF; ++code) {
      if (pc::Cp437Glyph(static_cast<std::uint8_t>(code)) == c) {
        codes.push_back(static_cast<std::uint8_t>(code));
        break;
      }
    }
  }
  return codes;
}

}  // namespace frontend
