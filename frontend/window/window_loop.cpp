#include "frontend/window/window_loop.h"

#include <stdexcept>

#include "frontend/io/keys.h"
#include "frontend/io/screenshot.h"
#include "frontend/window/window_x11.h"
#include "pc/exit_status.h"

namespace frontend {

namespace {

constexpr Uint32 FRAME_INTERVAL_MS = 16;  // ~60 Hz: at most one snapshot a refresh

// A request refused is a fault of the window's: it ends the run as one
// (fatal.h), with the words of the refusal.
void CheckRefusals() {
  if (const std::string refused = TakeXProtocolError(); !refused.empty()) throw std::runtime_error(refused);
}

}  // namespace

std::string WindowLoop::Open(DisplayServers& servers, XServerLost lost, void* context) {
  return sdl_.Open(servers, lost, context, title_.Opening(), scale_, start_fullscreen_);
}

void WindowLoop::Run() {
  while (!shared_.stopping.load()) {
    pc::Machine* machine = Machine();
    // One snapshot a refresh: asked for now, picked up after the wait.
    snapshots_.Ask(machine);
    const Uint32 deadline = SDL_GetTicks() + FRAME_INTERVAL_MS;
    for (;;) {
      const Sint32 left = static_cast<Sint32>(deadline - SDL_GetTicks());
      SDL_Event event;
      if (left <= 0) break;
      if (!sdl_.NextEvent(event, left)) continue;
      Handle(event);
      if (shared_.stopping.load()) return;
    }
    CheckRefusals();
    if (const pc::ScreenState* screen = snapshots_.TakeFinal(shared_.final_screen)) sdl_.Show(*screen, cursor_.On());
    if (const pc::ScreenState* screen = snapshots_.PickUp(machine)) sdl_.Show(*screen, cursor_.On());
    const pc::ScreenState* shown = snapshots_.Shown();
    title_.Update(sdl_, shared_.notices, snapshots_.Ended(), shown ? shown->mode : pc::MODE_TEXT);
    if (cursor_.Turned(SDL_GetTicks()) && shown && shown->mode != pc::MODE_13H) sdl_.Show(*shown, cursor_.On());
    sdl_.Render();
  }
}

void WindowLoop::Dismiss() {
  if (snapshots_.Ended()) shared_.final_screen.Dismiss();
}

pc::Machine* WindowLoop::Machine() {
  pc::Machine* machine = shared_.machine.load();
  if (machine) early_.HandOver(*machine);
  return machine;
}

void WindowLoop::Input(pc::Machine* machine, const KeyInput& input) {
  if (snapshots_.Ended()) return;  // the program is over
  if (machine) {
    Type(*machine, input);
  } else {
    early_.Key(input);
  }
}

void WindowLoop::BreakWith(pc::Machine* machine, int status) {
  if (machine) {
    machine->Break(status);
  } else {
    early_.Break(status);
  }
}

void WindowLoop::Handle(const SDL_Event& event) {
  pc::Machine* machine = Machine();
  switch (event.type) {
    case SDL_QUIT:
      // Closing the window ends the program at once, as a break would.
      shared_.closed = true;
      BreakWith(machine, pc::EXIT_WINDOW_CLOSED);
      break;
    case SDL_WINDOWEVENT: sdl_.Touch(); break;
    case SDL_KEYDOWN: Key(event.key, machine); break;
    case SDL_TEXTINPUT:
      Dismiss();
      for (std::uint8_t code : TextCodes(event.text.text)) Input(machine, KeyInput::Code(code));
      break;
    default: break;
  }
}

void WindowLoop::Key(const SDL_KeyboardEvent& event, pc::Machine* machine) {
  const bool ended = snapshots_.Ended();
  const WindowKey key = WindowKeyDown(event.keysym.sym, event.keysym.mod);
  switch (key.action) {
    case WindowKey::Action::NOTHING: break;
    case WindowKey::Action::INPUT:
      Dismiss();
      Input(machine, key.input);
      break;
    case WindowKey::Action::SCREENSHOT:
      // A held key takes one. The window may be a refresh behind the
      // machine, so it catches up first and then saves what it shows: the
      // file and the window agree, and both are the screen now.
      if (event.repeat) break;
      if (snapshots_.CatchUp(machine)) {
        if (const pc::ScreenState* screen = snapshots_.ShowIncoming()) sdl_.Show(*screen, cursor_.On());
        sdl_.Touch();
        sdl_.Render();
      }
      if (const pc::ScreenState* shown = snapshots_.Shown()) SaveScreenshot(*shown);
      break;
    case WindowKey::Action::BREAK:
      // At the final screen the program is over: a key like any other.
      Dismiss();
      if (!ended) BreakWith(machine, pc::EXIT_BREAK);
      break;
    case WindowKey::Action::FULLSCREEN:
      if (!event.repeat) sdl_.ToggleFullscreen();
      break;
  }
}

}  // namespace frontend
