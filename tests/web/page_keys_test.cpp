// What a key pressed on the page sends to the program: the browser's names
// of keys, with their modifiers, against the keys and codes the window sends.

#include "frontend/page/page_keys.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using frontend::Key;
using frontend::KeyEvent;
using frontend::KeyInput;
using frontend::PageKey;
using Action = PageKey::Action;

// One key press and the answer wanted for it. The name becomes the last part of the test's own
// name, so it must be unique and free of spaces and punctuation.
struct KeyCase {
  const char* name;
  KeyEvent event;
  PageKey want;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name << ": " << (c.event.ctrl ? "Ctrl+" : "") << (c.event.alt ? "Alt+" : "") << (c.event.meta ? "Meta+" : "")
      << (c.event.shift ? "Shift+" : "") << "key \"" << c.event.key << "\" code \"" << c.event.code << "\"";
}

// The code is a byte of code page 437, not Unicode, so e acute is wanted as 0x82.
PageKey Types(std::uint8_t code) { return {Action::INPUT, KeyInput::Code(code)}; }
PageKey Presses(Key key) { return {Action::INPUT, KeyInput::Of(key)}; }
PageKey Does(Action action) { return {action, {}}; }

KeyEvent Plain(const char* key, const char* code) { return {key, code}; }
KeyEvent Ctrl(const char* key, const char* code) { return {key, code, true}; }
KeyEvent Alt(const char* key, const char* code) { return {key, code, false, true}; }
KeyEvent CtrlShift(const char* key, const char* code) { return {key, code, true, false, false, true}; }

class PageKeyTest : public testing::TestWithParam<KeyCase> {};

// Runs once per KeyCase, handing the event straight to PageKeyDown, so no browser is needed.
TEST_P(PageKeyTest, TypesWhatTheWindowTypes) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(frontend::PageKeyDown(c.event), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PageKeyTest,
    testing::Values(
        KeyCase{"Letter", Plain("a", "KeyA"), Types('a')}, KeyCase{"ShiftedLetter", Plain("A", "KeyA"), Types('A')},
        KeyCase{"Space", Plain(" ", "Space"), Types(' ')},
        KeyCase{"KeypadDigitWithNumLock", Plain("8", "Numpad8"), Types('8')},
        KeyCase{"AccentedLetterInCodePage437", Plain("\xC3\xA9", "Digit2"), Types(0x82)},
        KeyCase{"PoundSign", Plain("\xC2\xA3", "Digit3"), Types(0x9C)},
        KeyCase{"CharacterOutsideCodePage437", Plain("\xE2\x82\xAC", "KeyE"), PageKey{}},
        KeyCase{"Enter", Plain("Enter", "Enter"), Presses(Key::Enter)},
        KeyCase{"KeypadEnter", Plain("Enter", "NumpadEnter"), Presses(Key::Enter)},
        KeyCase{"Escape", Plain("Escape", "Escape"), Presses(Key::Escape)},
        KeyCase{"Backspace", Plain("Backspace", "Backspace"), Presses(Key::Backspace)},
        KeyCase{"Up", Plain("ArrowUp", "ArrowUp"), Presses(Key::Up)},
        KeyCase{"KeypadEightWithoutNumLock", Plain("ArrowUp", "Numpad8"), Presses(Key::Up)},
        KeyCase{"Right", Plain("ArrowRight", "ArrowRight"), Presses(Key::Right)},
        KeyCase{"PageDown", Plain("PageDown", "PageDown"), Presses(Key::PageDown)},
        KeyCase{"Delete", Plain("Delete", "Delete"), Presses(Key::Delete)},
        KeyCase{"F1", Plain("F1", "F1"), Presses(Key::F1)}, KeyCase{"F10", Plain("F10", "F10"), Presses(Key::F10)},
        KeyCase{"TabMovesTheFocus", Plain("Tab", "Tab"), PageKey{}}, KeyCase{"F5Reloads", Plain("F5", "F5"), PageKey{}},
        KeyCase{"F11IsTheBrowsersFullScreen", Plain("F11", "F11"), PageKey{}},
        KeyCase{"F6GoesToTheAddressBar", Plain("F6", "F6"), PageKey{}},
        KeyCase{"CtrlShiftIOpensTheDeveloperTools", CtrlShift("I", "KeyI"), PageKey{}},
        KeyCase{"CtrlShiftJOpensTheirConsole", CtrlShift("J", "KeyJ"), PageKey{}},
        KeyCase{"CtrlShiftCPicksAnElement", CtrlShift("C", "KeyC"), PageKey{}},
        KeyCase{"CtrlRReloads", Ctrl("r", "KeyR"), PageKey{}},
        KeyCase{"CtrlShiftRReloads", Ctrl("R", "KeyR"), PageKey{}},
        KeyCase{"CtrlLOnACyrillicLayout", Ctrl("\xD0\xB4", "KeyL"), PageKey{}},
        KeyCase{"CtrlPPrints", Ctrl("p", "KeyP"), PageKey{}}, KeyCase{"CtrlPlusZooms", Ctrl("+", "Equal"), PageKey{}},
        KeyCase{"CtrlMinusZooms", Ctrl("-", "Minus"), PageKey{}},
        KeyCase{"CtrlSTypesItsCode", Ctrl("s", "KeyS"), Types(19)}, KeyCase{"CtrlC", Ctrl("c", "KeyC"), Types(3)},
        KeyCase{"CtrlShiftA", CtrlShift("A", "KeyA"), Types(1)},
        KeyCase{"CtrlCOnACyrillicLayout", Ctrl("\xD1\x81", "KeyC"), Types(3)},
        KeyCase{"CtrlDigitIsTheBrowsers", Ctrl("1", "Digit1"), PageKey{}},
        KeyCase{"AltGrTypesItsCharacter", KeyEvent{"@", "KeyQ", true, true}, Types('@')},
        KeyCase{"CmdCIsTheBrowsers", KeyEvent{"c", "KeyC", false, false, true}, PageKey{}},
        KeyCase{"AltLetterIsTheBrowsers", Alt("f", "KeyF"), PageKey{}},
        KeyCase{"AltEnter", Alt("Enter", "Enter"), Does(Action::FULLSCREEN)},
        KeyCase{"F12", Plain("F12", "F12"), Does(Action::SCREENSHOT)},
        KeyCase{"Pause", Plain("Pause", "Pause"), Does(Action::BREAK)},
        KeyCase{"CtrlBreak", Ctrl("Cancel", "Pause"), Does(Action::BREAK)},
        KeyCase{"ShiftAlone", Plain("Shift", "ShiftLeft"), PageKey{}},
        KeyCase{"DeadKey", Plain("Dead", "BracketLeft"), PageKey{}},
        KeyCase{"Unidentified", Plain("Unidentified", ""), PageKey{}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

}  // namespace
