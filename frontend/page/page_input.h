#pragma once
// The page's keys and its own controls, into the machine. Keys are heard on
// the whole document, and taken while the focus is on the screen or on the
// page itself; a tap on the screen, the page's buttons and Break come from
// the page's script (vgapoly_page_key, vgapoly_page_break). Each wakes the
// page's turn at once, so the program goes on without waiting out the pause.

#include <emscripten/html5.h>

#include <cstdint>

namespace pc {
class Machine;
}

namespace frontend {

class PageInput {
 public:
  // From now until Stop, the page's keys and controls go to `machine`.
  void Start(pc::Machine& machine);
  void Stop();

  // A key from the page's own controls, by the code the program reads: a
  // tap on the screen and Continue are Space, which any pause of the demo
  // and the toolkit takes, and which is vgapoly-steps' next step; that
  // page's bar sends its other keys (Enter, N, F, Escape).
  void Press(std::uint8_t code);
  // The page's Break button, as Ctrl+C.
  void Break();

 private:
  static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void* self);
  bool KeyDown(const EmscriptenKeyboardEvent& event);

  pc::Machine* machine_ = nullptr;
};

}  // namespace frontend
