#include "frontend/window/window_fullscreen.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace frontend {

namespace {

#if VGAPOLY_WITH_X11

bool x_error = false;
int NoteXError(Display*, XErrorEvent*) {
  x_error = true;
  return 0;
}

// The window that property `name` of `window` names, or None.
Window NamedWindow(Display* display, Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  Window named = None;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False, XA_WINDOW, &type, &format,
                         &count, &left, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1) {
    named = *reinterpret_cast<Window*>(data);
  }
  if (data != nullptr) XFree(data);
  return named;
}

// Whether the root window's list of supported hints holds `name`.
bool Supported(Display* display, Window root, const char* name) {
  const Atom wanted = XInternAtom(display, name, False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), 0, 4096, False, XA_ATOM, &type,
                         &format, &count, &left, &data) == Success &&
      type == XA_ATOM && format == 32) {
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
  }
  if (data != nullptr) XFree(data);
  return found;
}

// Whether a window manager on `display` makes windows full screen when
// asked. One that keeps to the freedesktop.org hints names a window of its
// own on the root window, which names itself the same way, and lists full
// screen among the states it supports. A manager that has gone away can
// leave its window's name behind; reading that window is then an error,
// caught here rather than by Xlib's handler, which would end the program.
bool ManagerDoesFullscreen(Display* display) {
  const Window root = DefaultRootWindow(display);
  XSync(display, False);
  x_error = false;
  const auto previous = XSetErrorHandler(NoteXError);
  const Window check = NamedWindow(display, root, "_NET_SUPPORTING_WM_CHECK");
  const bool running = check != None && NamedWindow(display, check, "_NET_SUPPORTING_WM_CHECK") == check;
  XSync(display, False);
  const bool does = running && !x_error && Supported(display, root, "_NET_WM_STATE_FULLSCREEN");
  XSetErrorHandler(previous);
  return does;
}

#endif

bool ManagerDoesFullscreen(SDL_Window* window) {
#if VGAPOLY_WITH_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    return ManagerDoesFullscreen(info.info.x11.display);
  }
#else
  (void)window;
#endif
  // A Wayland compositor is the window manager, and always there.
  return true;
}

}  // namespace

void WindowFullscreen::Set(SDL_Window* window, bool on) {
  if (on == on_) return;
  if (!on) {
    if (by_hand_) {
      SDL_SetWindowSize(window, windowed_width_, windowed_height_);
      SDL_SetWindowPosition(window, windowed_x_, windowed_y_);
    } else {
      SDL_SetWindowFullscreen(window, 0);
    }
    on_ = false;
    return;
  }
  by_hand_ = !ManagerDoesFullscreen(window);
  if (!by_hand_) {
    on_ = SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    return;
  }
  SDL_Rect desktop;
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &desktop) != 0) return;  // stays windowed
  SDL_GetWindowPosition(window, &windowed_x_, &windowed_y_);
  SDL_GetWindowSize(window, &windowed_width_, &windowed_height_);
  SDL_SetWindowPosition(window, desktop.x, desktop.y);
  SDL_SetWindowSize(window, desktop.w, desktop.h);
  SDL_RaiseWindow(window);
  on_ = true;
}

}  // namespace frontend
