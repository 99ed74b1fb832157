#include "frontend/page/page_keys.h"

#include <cstdint>

#include "pc/cp437.h"

namespace frontend {

namespace {

struct NamedKey {
  std::string_view name;  // KeyboardEvent.key
  Key key;
};

// The keypad's keys with Num Lock off arrive under these names too, as
// the cursor block's keys they then are.
constexpr NamedKey NAMED_KEYS[] = {
    {"ArrowUp", Key::Up},
    {"ArrowDown", Key::Down},
    {"ArrowLeft", Key::Left},
    {"ArrowRight", Key::Right},
    {"Home", Key::Home},
    {"End", Key::End},
    {"PageUp", Key::PageUp},
    {"PageDown", Key::PageDown},
    {"Insert", Key::Insert},
    {"Delete", Key::Delete},
    {"F1", Key::F1},
    {"F2", Key::F2},
    {"F3", Key::F3},
    {"F4", Key::F4},
    {"F7", Key::F7},
    {"F8", Key::F8},
    {"F9", Key::F9},
    {"F10", Key::F10},
    {"Enter", Key::Enter},
    {"Escape", Key::Escape},
    {"Backspace", Key::Backspace},
};

// Keys a reader of any web page expects the browser to keep: Tab moves the
// focus on (so the screen is no trap), F5 reloads, F6 goes to the address
// bar, F11 goes full screen.
constexpr std::string_view BROWSER_KEYS[] = {"Tab", "F5", "F6", "F11"};

// Ctrl with these letters reloads, goes to the address bar, opens or closes
// a tab or a window, finds or prints; they stay the browser's too.
constexpr std::string_view BROWSER_CTRL_LETTERS = "rltwnfp";
// Ctrl+Shift with these opens the browser's developer tools (Ctrl+Shift+C
// is theirs too: the break is Ctrl+C alone).
constexpr std::string_view BROWSER_CTRL_SHIFT_LETTERS = "ijc";

// The one character `text` holds, or 0 when it holds none or more than one
// (a key's name, such as "Shift", or a dead key's "Dead").
char32_t OnlyCharacter(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
  if (length == 0 || text.size() != length) return 0;
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[k]) & 0x3F);
  return c;
}

// The code page 437 code that shows `c`, or 0 when the code page lacks it.
std::uint8_t Cp437Code(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<std::uint8_t>(c);
  for (int code = 0x80; code <= 0xFF; ++code) {
    if (pc::Cp437Glyph(static_cast<std::uint8_t>(code)) == c) return static_cast<std::uint8_t>(code);
  }
  return 0;
}

// The letter a Ctrl chord is played on: what the key types when that is a
// Latin letter, else the letter at its place on a US keyboard (so Ctrl+C
// is a break on every layout).
char LetterOf(const KeyEvent& event) {
  const char32_t c = OnlyCharacter(event.key);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c);
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  if (event.code.size() == 4 && event.code.substr(0, 3) == "Key" && event.code[3] >= 'A' && event.code[3] <= 'Z') {
    return static_cast<char>(event.code[3] - 'A' + 'a');
  }
  return 0;
}

}  // namespace

PageKey PageKeyDown(const KeyEvent& event) {
  using Action = PageKey::Action;
  if (event.key == "F12") return {Action::SCREENSHOT, {}};
  // Ctrl+Break arrives as Cancel, Break alone as Pause.
  if (event.key == "Pause" || event.key == "Cancel") return {Action::BREAK, {}};
  // Cmd (and Windows key) chords belong to the browser and the desktop.
  if (event.meta) return {};
  if (event.alt && !event.ctrl) return event.key == "Enter" ? PageKey{Action::FULLSCREEN, {}} : PageKey{};
  for (std::string_view key : BROWSER_KEYS) {
    if (event.key == key) return {};
  }
  if (event.ctrl && !event.alt) {
    // Ctrl with a letter types its control code; Ctrl+C is 3, the break.
    // Ctrl with + or - (zoom) has no letter and is the browser's as well.
    const char letter = LetterOf(event);
    if (letter != 0 && BROWSER_CTRL_LETTERS.find(letter) != std::string_view::npos) return {};
    if (letter != 0 && event.shift && BROWSER_CTRL_SHIFT_LETTERS.find(letter) != std::string_view::npos) return {};
    return letter != 0 ? PageKey{Action::INPUT, KeyInput::Code(static_cast<std::uint8_t>(letter - 'a' + 1))}
                       : PageKey{};
  }
  for (const NamedKey& named : NAMED_KEYS) {
    if (event.key == named.name) return {Action::INPUT, KeyInput::Of(named.key)};
  }
  // What the key types (AltGr arrives as Ctrl+Alt and types as well).
  const std::uint8_t code = Cp437Code(OnlyCharacter(event.key));
  return code != 0 ? PageKey{Action::INPUT, KeyInput::Code(code)} : PageKey{};
}

}  // namespace frontend
