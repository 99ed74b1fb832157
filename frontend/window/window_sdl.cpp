#include "frontend/window/window_sdl.h"

#include <poll.h>

#include "frontend/io/picture_box.h"
#include "frontend/window/window_display.h"

namespace frontend {

std::string SdlWindow::Open(DisplayServers& servers, XServerLost lost, void* context, const std::string& title,
                            int scale, bool fullscreen) {
  // The program's own signal handling stays in charge of SIGINT and SIGTERM.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (std::string why_not = servers.Connect(lost, context); !why_not.empty()) return why_not;
  sdl_up_ = true;

  // --scale N, or the largest step that fits, and never larger than the desktop.
  const int fitting = FittingScale(scale);

  // Hidden until it is full screen, if it starts so: it shows once, as it stays.
  window_ =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SHAPE_WIDTH * fitting,
                       SHAPE_HEIGHT * fitting, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) return std::string("cannot open a window: ") + SDL_GetError();
  if (std::string why_not = picture_.Open(window_); !why_not.empty()) return why_not;
  x_descriptor_ = XConnectionDescriptor(window_);
  if (fullscreen) fullscreen_.Set(window_, true);
  SDL_ShowWindow(window_);
  SDL_StartTextInput();
  Render();
  return {};
}

void SdlWindow::Close() {
  picture_.Close();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (sdl_up_) SDL_Quit();
  sdl_up_ = false;
}

// Under X the wait is on the connection, and SDL is only asked for what has
// come: SDL's own wait would send the window a message to wake itself by, on
// a connection of its own, whenever an event came in meanwhile, and when the
// window is closed just after, the server may read that message only once
// the window has gone, and refuse it. No wait begins while an event is at
// hand that the descriptor cannot show: read off the connection already (by
// a call that waited for a reply, drawing the picture or setting the title),
// or queued in SDL behind the mark that ends its round of polling, which is
// what SDL_PollEvent returned the first time.
bool SdlWindow::NextEvent(SDL_Event& event, Sint32 wait_ms) {
  if (x_descriptor_ < 0) return SDL_WaitEventTimeout(&event, wait_ms) != 0;
  if (SDL_PollEvent(&event)) return true;
  if (!XEventsRead(window_) && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
    pollfd connection{x_descriptor_, POLLIN, 0};
    poll(&connection, 1, wait_ms);
  }
  return SDL_PollEvent(&event) != 0;
}

void SdlWindow::Show(const pc::ScreenState& screen, bool cursor_on) {
  picture_.Upload(screen, cursor_on);
  dirty_ = true;
}

void SdlWindow::Render() {
  if (!dirty_) return;
  dirty_ = false;
  picture_.Render();
}

void SdlWindow::ToggleFullscreen() {
  fullscreen_.Set(window_, !fullscreen_.On());
  dirty_ = true;
}

void SdlWindow::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

}  // namespace frontend
