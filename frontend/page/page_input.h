#pragma once
// The page's keys and its own controls, into the machine. Keys are heard on
// the whole document, and taken while the focus is on the screen or on the
// page itself; a tap on the screen, Continue and Break come from the page's
// script (vgapoly_page_control). Each wakes the page's turn at once, so the
// program goes on without waiting out the pause.

#include <emscripten/html5.h>

namespace pc {
class Machine;
}

namespace frontend {

class PageInput {
 public:
  // From now until Stop, the page's keys and controls go to `machine`.
  void Start(pc::Machine& machine);
  void Stop();

  // A tap on the screen, or the page's Continue button: a key, as Space.
  // Any key goes on in the demo and the toolkit; in vgapoly-steps Space is
  // the next step, where Enter would run the polygon to its end.
  void Press();
  // The page's Break button, as Ctrl+C.
  void Break();

 private:
  static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void* self);
  bool KeyDown(const EmscriptenKeyboardEvent& event);

  pc::Machine* machine_ = nullptr;
};

}  // namespace frontend
