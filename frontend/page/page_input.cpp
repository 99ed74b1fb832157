#include "frontend/page/page_input.h"

#include <emscripten.h>

#include "frontend/io/keys.h"
#include "frontend/page/page_calls.h"
#include "frontend/page/page_keys.h"
#include "pc/exit_status.h"
#include "pc/machine.h"

namespace frontend {

namespace {

PageInput* the_input = nullptr;  // the running page's, for its controls

}  // namespace

void PageInput::Start(pc::Machine& machine) {
  machine_ = &machine;
  the_input = this;
  // True asks for the capture phase, so the document hears a key before the element in focus does.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, &PageInput::OnKeyDown);
}

void PageInput::Stop() {
  if (machine_ == nullptr) return;
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, true, nullptr);
  the_input = nullptr;
  machine_ = nullptr;
}

void PageInput::Press(std::uint8_t code) {
  machine_->PushKey(code);
  PageWake();
}

void PageInput::Break() {
  machine_->Break(pc::EXIT_BREAK);
  PageWake();
}

EM_BOOL PageInput::OnKeyDown(int, const EmscriptenKeyboardEvent* event, void* self) {
  // False leaves the key to the browser and the focused element.
  if (!PageTakesKeys()) return EM_FALSE;
  return static_cast<PageInput*>(self)->KeyDown(*event) ? EM_TRUE : EM_FALSE;
}

bool PageInput::KeyDown(const EmscriptenKeyboardEvent& event) {
  const PageKey key = PageKeyDown(
      {event.key, event.code, event.ctrlKey != 0, event.altKey != 0, event.metaKey != 0, event.shiftKey != 0});
  switch (key.action) {
    case PageKey::Action::NOTHING: return false;
    case PageKey::Action::INPUT: Type(*machine_, key.input); break;
    case PageKey::Action::SCREENSHOT:
      if (!event.repeat) PageScreenshot();
      break;
    case PageKey::Action::BREAK: machine_->Break(pc::EXIT_BREAK); break;
    case PageKey::Action::FULLSCREEN:
      if (!event.repeat) PageToggleFullscreen();
      break;
  }
  PageWake();
  return true;
}

// What the page's own controls do (web/page_controls.js): a key, by the
// code the program reads, or a break. Nothing while no program runs.
extern "C" EMSCRIPTEN_KEEPALIVE void vgapoly_page_key(int code) {
  if (the_input != nullptr && code > 0 && code < 256) the_input->Press(static_cast<std::uint8_t>(code));
}

extern "C" EMSCRIPTEN_KEEPALIVE void vgapoly_page_break() {
  if (the_input != nullptr) the_input->Break();
}

}  // namespace frontend
