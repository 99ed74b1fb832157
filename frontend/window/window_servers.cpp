#include "frontend/window/window_servers.h"

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "frontend/io/notices.h"
#include "frontend/printable.h"
#include "frontend/window/window_display.h"
#include "frontend/window/window_wayland.h"

namespace frontend {

namespace {

// How long a display server may keep the window's thread waiting for its
// answers before the user is told, and how often that thread is looked at.
constexpr auto SERVER_PATIENCE = std::chrono::milliseconds(1500);
constexpr auto SERVER_LOOK = std::chrono::milliseconds(100);

}  // namespace

void DisplayServers::Here() { window_tid_ = gettid(); }

std::string DisplayServers::Connect(XServerLost lost, void* context) {
  // Only the display servers that the environment names are tried (X11
  // first, as SDL itself prefers): a driver for a server that is not there
  // would print complaints of its own, or take over the console's screen.
  // SDL_VIDEODRIVER, when the user sets it, overrides these hints.
  std::string failures;
  for (const char* server : {"x11", "wayland"}) {
    const char* variable = std::strcmp(server, "x11") == 0 ? "DISPLAY" : "WAYLAND_DISPLAY";
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    const std::string tried = std::string(failures.empty() ? "" : "; ") + variable + "=" + Printable(value) + ": ";
    // A Wayland socket named relative to XDG_RUNTIME_DIR cannot be found
    // without it, and libwayland would say so on standard error in words
    // of its own, unprefixed; the reason goes with the others instead.
    if (std::strcmp(server, "wayland") == 0 && value[0] != '/' && !RuntimeDirUsable()) {
      failures += tried + "XDG_RUNTIME_DIR is not set or not a directory, so its socket cannot be found";
      continue;
    }
    {
      std::lock_guard lock(trying_mutex_);
      trying_ = std::string(variable) + "=" + Printable(value);
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, server);
    if (std::strcmp(server, "x11") == 0) TakeXErrors(lost, context);
    connecting_ = true;
    if (std::strcmp(server, "wayland") == 0) {
      if (std::string missing = WaylandSeatMissing(); !missing.empty()) {
        connecting_ = false;
        failures += tried + missing;
        continue;
      }
      SkipLibdecorWithoutPlugins();
    }
    const bool up = SDL_Init(SDL_INIT_VIDEO) == 0;
    connecting_ = false;
    if (up) return {};
    failures += tried + Printable(SDL_GetError());
  }
  return "no display server reachable (" + failures + ")";
}

std::string DisplayServers::Wait(std::future<std::string>& opened) {
  // What counts is the time the window's thread spends asleep while it
  // connects, waiting for the server's answers: on a busy machine it may be
  // slow for want of a processor, which is no silence of the server's. A
  // signal still ends the wait.
  auto waited = std::chrono::milliseconds(0);
  bool said = false;
  while (opened.wait_for(SERVER_LOOK) == std::future_status::timeout) {
    if (said || !connecting_.load() || !Asleep(window_tid_.load())) continue;
    waited += SERVER_LOOK;
    if (waited < SERVER_PATIENCE) continue;
    said = true;
    std::string server;
    {
      std::lock_guard lock(trying_mutex_);
      server = trying_;
    }
    Notice("still waiting for the display server " + server + " to answer (Ctrl+C gives up)");
  }
  return opened.get();
}

}  // namespace frontend
