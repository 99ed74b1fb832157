#pragma once
// vgapoly-steps run on the machine as a test finds it: its console's lines,
// the screen at each key wait, keys pushed one at each wait, and the text a
// screen shows, read back from its pixels with the BIOS's own font.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/machine.h"
#include "pc/screen_state.h"
#include "steps/steps.h"
#include "testutil/machine_scope.h"

namespace steps_test {

constexpr std::uint8_t COLOUR = 40;  // bright in the default palette, and no colour of the view's own

// An extended key, as the steps read it: 100h + its scan code.
constexpr int UP = 0x100 | 72, DOWN = 0x100 | 80, LEFT = 0x100 | 75, RIGHT = 0x100 | 77;
constexpr int HOME = 0x100 | 71, END = 0x100 | 79, PAGE_UP = 0x100 | 73, PAGE_DOWN = 0x100 | 81;
constexpr int ENTER = 13, ESCAPE = 27, BACKSPACE = 8;

// Lines of the console, and the screen at each key wait; each wait may push
// the next key, and each line may feed the mouse.
class Recorder : public pc::Host {
 public:
  void Console(std::string_view cp437) override;
  void KeyWait(const pc::ScreenState& screen) override {
    waits.push_back(screen);
    if (on_wait) on_wait();
  }
  std::vector<std::string> Lines() const;

  std::string text;
  std::vector<pc::ScreenState> waits;
  std::function<void()> on_wait;
  std::function<void(const std::string& line)> on_line;  // each line as it ends

 private:
  std::size_t told_ = 0;  // how much of `text` on_line has had
};

// A machine for one run: the recorder on it, and a clock that moves on one
// scan line at every read of it, so that the frames the steps wait out pass
// at once, in the order they come.
struct Bench {
  explicit Bench(bool mouse = false);
  // Pushes `key` into the type-ahead buffer (an extended one as 0 and its scan code).
  void Push(int key);
  // At each wait with no key waiting, the next of `keys`; after them
  // `then_key` at each, or with none (0), the end of input. (An extended
  // key is read in two calls, each a wait: its scan code waits at the second.)
  void Script(std::vector<int> keys, int then_key = 0);
  Recorder recorder;
  testutil::ScriptedClock clock;
  double line = 0;
  testutil::MachineScope scope{&recorder, &clock};
};

struct Run {
  std::vector<std::string> lines;
  std::vector<pc::ScreenState> waits;
};

// StepsMain with `yours` first (none: the demo's triangles), `keys` pushed
// one at each wait, then `then_key` at every wait after them (0: ended input).
Run RunSteps(const Corners& yours, const std::vector<int>& keys, int then_key = 0);

// The lines of the walks: from the first after the opening text to the last before the closing text.
std::vector<std::string> WalkLines(const std::vector<std::string>& lines);

// A step's line: its caption, then " y|first second" for each row the polygon covers.
struct Told {
  std::string caption;
  std::vector<std::pair<int, std::pair<std::int16_t, std::int16_t>>> table;
};
Told Parse(const std::string& line);

// The text of row `row` of a screen: in mode 13h read from the frame's
// 8 x 8 cells with the BIOS's font (a cell of no glyph reads as '?'), in
// text mode from its cells.
std::string ScreenRow(const pc::ScreenState& screen, int row);

// The caption as the screen shows it: its rows, from the first that the
// steps give it, put back together at the spaces they broke at.
std::string CaptionShown(const pc::ScreenState& screen, const std::string& caption);

}  // namespace steps_test
