// What keys and text typed into the window send to the machine.

#include "frontend/window/window_keys.h"

#include <gtest/gtest.h>

#include "frontend/window/window_early_input.h"
#include "pc/dos_console.h"
#include "pc/exit_status.h"

#if VGAPOLY_WITH_WINDOW
#include <SDL.h>

#include <ostream>
#include <utility>

namespace frontend {
// Checks both ways a window passes on typing: WindowKeyDown for key presses and TextCodes for
// typed text. It then checks EarlyInput, which holds keys and breaks until HandOver gives them to
// a pc::Machine. The PrintTo functions only make failures readable; this one sits in WindowKey's
// own namespace because googletest finds it by argument-dependent lookup. All of it is built only
// when VGAPOLY_WITH_WINDOW is set.
void PrintTo(const WindowKey& key, std::ostream* os) {
  // Indexed by the value of the action, so the words must keep the order of WindowKey::Action.
  static const char* const ACTIONS[] = {"nothing", "input", "screenshot", "break", "fullscreen"};
  *os << ACTIONS[static_cast<int>(key.action)];
  // Only INPUT carries a key or code worth printing.
  if (key.action != WindowKey::Action::INPUT) return;
  // Likewise in the order of Key: a key added to the enum needs its name at the same place here,
  // or failures name the wrong key or read past the end.
  static const char* const KEYS[] = {"Up",       "Down",   "Left",   "Right",     "Home", "End", "PageUp",
                                     "PageDown", "Insert", "Delete", "F1",        "F2",   "F3",  "F4",
                                     "F5",       "F6",     "F7",     "F8",        "F9",   "F10", "F11",
                                     "F12",      "Enter",  "Escape", "Backspace", "Tab"};
  if (key.input.is_key) {
    *os << " key " << KEYS[static_cast<int>(key.input.key)];
  } else {
    *os << " code " << static_cast<int>(key.input.code);
  }
}
}  // namespace frontend

namespace {

using frontend::Key;
using frontend::KeyInput;
using frontend::WindowKey;
using Action = WindowKey::Action;

// One key press and the WindowKey it must give; name becomes part of the test's name, so it may
// hold only letters, digits and underscores.
struct KeyCase {
  const char* name;
  SDL_Keycode keycode;
  Uint16 modifiers;
  WindowKey want;
};

// The key by SDL's name for it and the modifiers held, then what it should send.
void PrintTo(const KeyCase& c, std::ostream* os) {
  // Each mask covers the left and the right key, so either one prints the prefix. The first
  // element is spelled as a pair to give the list its type.
  for (const auto& [mask, name] : {std::pair{KMOD_SHIFT, "Shift+"}, {KMOD_CTRL, "Ctrl+"}, {KMOD_ALT, "Alt+"}}) {
    if (c.modifiers & mask) *os << name;
  }
  *os << SDL_GetKeyName(c.keycode);
  for (const auto& [mask, name] : {std::pair{KMOD_NUM, " with NumLock"}, {KMOD_CAPS, " with CapsLock"}}) {
    if (c.modifiers & mask) *os << name;
  }
  *os << " sends ";
  frontend::PrintTo(c.want, os);
}

WindowKey Input(Key key) { return {Action::INPUT, KeyInput::Of(key)}; }
WindowKey Code(std::uint8_t code) { return {Action::INPUT, KeyInput::Code(code)}; }
// For actions other than INPUT, which leave the input at its default.
WindowKey Does(Action action) { return {action, {}}; }

class WindowKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(WindowKeyTest, MapsToTheSharedMeaning) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(frontend::WindowKeyDown(c.keycode, c.modifiers), c.want);
}

// A default WindowKey is expected where the press itself sends nothing: letters and, under
// NumLock, keypad digits arrive as text instead. Ctrl with a letter gives its place in the
// alphabet, C = 3 and Z = 26, whatever CapsLock says. Alt turns both Enter keys into the
// fullscreen switch, while NumLock leaves the keypad's Enter as it is.
INSTANTIATE_TEST_SUITE_P(
    Keys, WindowKeyTest,
    testing::Values(KeyCase{"Enter", SDLK_RETURN, KMOD_NONE, Input(Key::Enter)},
                    KeyCase{"KeypadEnter", SDLK_KP_ENTER, KMOD_NUM, Input(Key::Enter)},
                    KeyCase{"Escape", SDLK_ESCAPE, KMOD_NONE, Input(Key::Escape)},
                    KeyCase{"Backspace", SDLK_BACKSPACE, KMOD_NONE, Input(Key::Backspace)},
                    KeyCase{"Tab", SDLK_TAB, KMOD_NONE, Input(Key::Tab)},
                    KeyCase{"Up", SDLK_UP, KMOD_NONE, Input(Key::Up)},
                    KeyCase{"ShiftedPageDown", SDLK_PAGEDOWN, KMOD_LSHIFT, Input(Key::PageDown)},
                    KeyCase{"Delete", SDLK_DELETE, KMOD_NONE, Input(Key::Delete)},
                    KeyCase{"F1", SDLK_F1, KMOD_NONE, Input(Key::F1)},
                    KeyCase{"F10", SDLK_F10, KMOD_NONE, Input(Key::F10)},
                    KeyCase{"F11", SDLK_F11, KMOD_NONE, Input(Key::F11)},
                    KeyCase{"KeypadEightWithoutNumLock", SDLK_KP_8, KMOD_NONE, Input(Key::Up)},
                    KeyCase{"KeypadPointWithoutNumLock", SDLK_KP_PERIOD, KMOD_NONE, Input(Key::Delete)},
                    KeyCase{"KeypadEightWithNumLockTypesText", SDLK_KP_8, KMOD_NUM, WindowKey{}},
                    KeyCase{"LetterTypesText", SDLK_a, KMOD_NONE, WindowKey{}},
                    KeyCase{"ShiftIsNoKey", SDLK_LSHIFT, KMOD_LSHIFT, WindowKey{}},
                    KeyCase{"CtrlC", SDLK_c, KMOD_LCTRL, Code(3)}, KeyCase{"CtrlA", SDLK_a, KMOD_RCTRL, Code(1)},
                    KeyCase{"CtrlZWithCapsLock", SDLK_z, KMOD_LCTRL | KMOD_CAPS, Code(26)},
                    KeyCase{"CtrlBreak", SDLK_PAUSE, KMOD_LCTRL, Does(Action::BREAK)},
                    KeyCase{"Pause", SDLK_PAUSE, KMOD_NONE, Does(Action::BREAK)},
                    KeyCase{"F12", SDLK_F12, KMOD_NONE, Does(Action::SCREENSHOT)},
                    KeyCase{"AltEnter", SDLK_RETURN, KMOD_LALT, Does(Action::FULLSCREEN)},
                    KeyCase{"AltKeypadEnter", SDLK_KP_ENTER, KMOD_RALT, Does(Action::FULLSCREEN)}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(WindowTextTest, TypedTextBecomesCodePage437) {
  using Codes = std::vector<std::uint8_t>;
  EXPECT_EQ(frontend::TextCodes("a"), Codes{'a'});
  EXPECT_EQ(frontend::TextCodes("Q"), Codes{'Q'});
  EXPECT_EQ(frontend::TextCodes(" ~"), (Codes{' ', '~'}));
  EXPECT_EQ(frontend::TextCodes("\xC3\xA9"), Codes{130});      // e acute
  EXPECT_EQ(frontend::TextCodes("\xC2\xA3"), Codes{156});      // pound sign
  EXPECT_EQ(frontend::TextCodes("\xE2\x94\x80"), Codes{196});  // box-drawing line
  // A character without a code is left out, with no substitute in its place.
  EXPECT_EQ(frontend::TextCodes("\xE2\x82\xAC"), Codes{});     // euro: not in code page 437
  // All four bytes of the emoji are skipped as one character, and the x behind it still gets
  // through.
  EXPECT_EQ(frontend::TextCodes("\xF0\x9F\x98\x80x"), Codes{'x'});
}

// The window shows before the program starts. What is typed meanwhile is
// read by the program once it is there, in order, up to what the type-ahead
// buffer holds; a break meanwhile ends it, with the first break's status.
TEST(EarlyInputTest, KeysTypedBeforeTheProgramReachItInOrder) {
  frontend::EarlyInput early;
  early.Key(KeyInput::Code(' '));
  early.Key(KeyInput::Of(Key::F1));
  // With N for TYPE_AHEAD_KEYS, this adds N + 1 letters to the two keys above, three keys more
  // than the buffer holds.
  for (int i = 2; i < pc::DosConsole::TYPE_AHEAD_KEYS + 3; ++i) early.Key(KeyInput::Code('a'));
  pc::Machine machine;
  early.HandOver(machine);
  EXPECT_EQ(machine.ReadKey(), ' ');
  // F1 is read in two calls, first 0 and then its scan code 59, yet it takes only one place in the
  // buffer.
  EXPECT_EQ(machine.ReadKey(), 0);
  EXPECT_EQ(machine.ReadKey(), 59);
  // The space and F1 fill two of the N places, so N - 2 letters come out and the last three typed
  // are lost.
  for (int i = 2; i < pc::DosConsole::TYPE_AHEAD_KEYS; ++i) EXPECT_EQ(machine.ReadKey(), 'a') << i;
  EXPECT_EQ(machine.KeyWaiting(), 0) << "more keys than the buffer holds";
  EXPECT_FALSE(machine.BreakPending());
  early.HandOver(machine);  // handed over once
  EXPECT_EQ(machine.KeyWaiting(), 0);
}

TEST(EarlyInputTest, ABreakBeforeTheProgramEndsItWithTheFirstStatus) {
  frontend::EarlyInput early;
  // A key typed before the break, to show that the break wins: ReadKey below must throw and not
  // return the x.
  early.Key(KeyInput::Code('x'));
  early.Break(pc::EXIT_WINDOW_CLOSED);
  early.Break(pc::EXIT_BREAK);
  pc::Machine machine;
  early.HandOver(machine);
  ASSERT_TRUE(machine.BreakPending());
  // Caught by hand because the status inside the exception matters, not just its type. It must be
  // that of the closed window, which the later EXIT_BREAK may not replace.
  try {
    machine.ReadKey();
    ADD_FAILURE() << "no break";
  } catch (const pc::Terminated& terminated) {
    EXPECT_EQ(terminated.status, pc::EXIT_WINDOW_CLOSED);
  }
}

}  // namespace
#endif
