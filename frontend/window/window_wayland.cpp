#include "frontend/window/window_wayland.h"

#include <SDL.h>
#include <dirent.h>
#include <dlfcn.h>
#include <limits.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#if VGAPOLY_WITH_WAYLAND
#include <wayland-client.h>
#endif

namespace frontend {

#if VGAPOLY_WITH_WAYLAND

namespace {

// The seats the compositor announces, and whether one of them has said it
// has a keyboard or a pointer.
struct Seats {
  std::vector<wl_seat*> bound;
  bool usable = false;
};

void SeatCapabilities(void* data, wl_seat*, uint32_t capabilities) {
  if (capabilities & (WL_SEAT_CAPABILITY_KEYBOARD | WL_SEAT_CAPABILITY_POINTER))
    static_cast<Seats*>(data)->usable = true;
}
void SeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener SEAT_LISTENER = {SeatCapabilities, SeatName};

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, wl_seat_interface.name) != 0) return;
  // Version 1 says the capabilities, which is all that is asked.
  auto* seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  auto* seats = static_cast<Seats*>(data);
  seats->bound.push_back(seat);
  wl_seat_add_listener(seat, &SEAT_LISTENER, seats);
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener REGISTRY_LISTENER = {Global, GlobalRemove};

}  // namespace

std::string WaylandSeatMissing() {
  if (const char* handed = std::getenv("WAYLAND_SOCKET"); handed != nullptr && *handed != '\0') return {};
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return {};
  Seats seats;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &REGISTRY_LISTENER, &seats);
  // The first round trip brings the globals, the second what each seat has.
  const bool answered = wl_display_roundtrip(display) >= 0 && wl_display_roundtrip(display) >= 0;
  for (wl_seat* seat : seats.bound) wl_seat_destroy(seat);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  if (!answered || seats.usable) return {};
  return seats.bound.empty() ? "the compositor offers no seat, so no keyboard or pointer, which SDL needs"
                             : "the compositor's seat has no keyboard or pointer, which SDL needs";
}

#else

std::string WaylandSeatMissing() { return {}; }

#endif

namespace {

// Whether `dir` holds a file libdecor would try as a plugin: a name ending
// in .so.
bool HoldsPlugin(const char* dir) {
  DIR* listing = opendir(dir);
  if (listing == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name.size() > 3 && name.substr(name.size() - 3) == ".so") {
      found = true;
      break;
    }
  }
  closedir(listing);
  return found;
}

// Whether libdecor is there, and would find a plugin: in the folders of
// LIBDECOR_PLUGIN_DIR, or else in its own, which it keeps beside itself
// (LIBDIR/libdecor/plugins-1, for the plugins of its first interface).
bool LibdecorHasPlugins(bool& libdecor_there) {
  void* library = dlopen("libdecor-0.so.0", RTLD_LAZY | RTLD_LOCAL);
  libdecor_there = library != nullptr;
  if (!libdecor_there) return false;
  std::string dirs;
  if (const char* wanted = std::getenv("LIBDECOR_PLUGIN_DIR"); wanted != nullptr) {
    dirs = wanted;
  } else {
    char origin[PATH_MAX] = "";
    if (dlinfo(library, RTLD_DI_ORIGIN, origin) == 0) dirs = std::string(origin) + "/libdecor/plugins-1";
  }
  dlclose(library);
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    if (end > start && HoldsPlugin(dirs.substr(start, end - start).c_str())) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

void SkipLibdecorWithoutPlugins() {
  bool libdecor_there = false;
  if (!LibdecorHasPlugins(libdecor_there) && libdecor_there) {
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
  }
}

}  // namespace frontend
