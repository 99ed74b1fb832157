#pragma once
// What a key pressed on the page means to the program. The browser names a
// key by its KeyboardEvent: `key` is what it types or its name ("a", "é",
// "ArrowUp", "F1"), `code` its place on the keyboard ("KeyC"). These become
// the keys and codes the window types (key_parser.h's KeyInput), so the
// program receives the same DOS key codes: an ordinary key is one code, an
// extended key 0 and then its scan code.

#include <string_view>

#include "frontend/io/keys.h"

namespace frontend {

struct KeyEvent {
  std::string_view key;   // KeyboardEvent.key
  std::string_view code;  // KeyboardEvent.code
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
  bool shift = false;
};

struct PageKey {
  // INPUT: the key or code goes to the program (code 3, Ctrl+C, is a break
  // there). The rest are the page's own, as in the window: F12 saves a
  // screenshot, Pause (Ctrl+Break) breaks, Alt+Enter switches full screen.
  // NOTHING leaves the key to the browser (Shift alone, Cmd+C, a dead key,
  // Tab, F5, F6, Ctrl+R, Ctrl+Shift+I).
  enum class Action { NOTHING, INPUT, SCREENSHOT, BREAK, FULLSCREEN };
  Action action = Action::NOTHING;
  KeyInput input;  // for INPUT

  bool operator==(const PageKey&) const = default;
};

PageKey PageKeyDown(const KeyEvent& event);

}  // namespace frontend
