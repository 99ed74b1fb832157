#include "frontend/window/window_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#if VGAPOLY_WITH_X11
#include <X11/Xlib.h>
#endif

namespace frontend {

#if VGAPOLY_WITH_X11

namespace {

std::atomic<XServerLost> g_lost{nullptr};
std::atomic<void*> g_lost_context{nullptr};
// The first refused request, written by the handler and taken by the window's loop.
std::atomic<bool> g_refused{false};
char g_refused_words[256];

// Xlib holds the display's lock here: nothing that sends a request or
// reads the connection. XGetErrorText and XGetErrorDatabaseText only read
// Xlib's own tables.
int OnProtocolError(Display* display, XErrorEvent* error) {
  if (g_refused.load()) return 0;
  char what[96] = "";
  XGetErrorText(display, error->error_code, what, sizeof what);
  char number[16];
  std::snprintf(number, sizeof number, "%d", error->request_code);
  char request[64] = "";
  XGetErrorDatabaseText(display, "XRequest", number, "", request, sizeof request);
  std::snprintf(g_refused_words, sizeof g_refused_words, "the X server refused a request: %s for request %d%s%s%s",
                what, error->request_code, *request ? " (" : "", request, *request ? ")" : "");
  g_refused.store(true);
  return 0;
}

// Xlib ends the process if this returns, so the thread waits here, holding
// the display's lock, until the process ends.
int OnServerLost(Display*) {
  if (XServerLost lost = g_lost.load()) lost(g_lost_context.load());
  for (;;) pause();
}

}  // namespace

void TakeXErrors(XServerLost lost, void* context) {
  g_lost_context.store(context);
  g_lost.store(lost);
  static std::atomic<bool> installed{false};
  if (installed.exchange(true)) return;
  XSetErrorHandler(OnProtocolError);
  XSetIOErrorHandler(OnServerLost);
}

std::string TakeXProtocolError() {
  if (!g_refused.load()) return {};
  std::string words = g_refused_words;
  g_refused.store(false);
  return words;
}

namespace {

Display* XDisplayOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

}  // namespace

int XConnectionDescriptor(SDL_Window* window) {
  Display* display = XDisplayOf(window);
  return display != nullptr ? ConnectionNumber(display) : -1;
}

bool XEventsRead(SDL_Window* window) {
  Display* display = XDisplayOf(window);
  return display != nullptr && XEventsQueued(display, QueuedAlready) > 0;
}

#else

void TakeXErrors(XServerLost, void*) {}
std::string TakeXProtocolError() { return {}; }
int XConnectionDescriptor(SDL_Window*) { return -1; }
bool XEventsRead(SDL_Window*) { return false; }

#endif

}  // namespace frontend
