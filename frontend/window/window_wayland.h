#pragma once
// What the window asks of a Wayland compositor before SDL connects to it.
// This SDL (2.26) brings its Wayland video up only where the compositor
// offers a seat with a keyboard or a pointer; without one (weston's headless
// backend, a kiosk with nothing plugged in) it crashes inside SDL_Init. So
// the compositor is asked first, on a connection of our own, and one that
// lacks it is passed over as a server that cannot be reached.

#include <string>

namespace frontend {

// Empty when the compositor the environment names (WAYLAND_DISPLAY) offers
// a seat with a keyboard or a pointer, or when it cannot be asked here (no
// connection: SDL then says why; WAYLAND_SOCKET, a connection handed over
// that only one may take); else why SDL cannot be started on it.
std::string WaylandSeatMissing();

// SDL draws a window's decorations on Wayland through libdecor, which takes
// them from a plugin. With none installed it says so on standard error, in
// words of its own, and draws no decorations, which is what SDL does without
// it: so where libdecor would find no plugin, SDL is told to do without it
// (a hint the user's SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR overrides). Nothing is
// taken from standard error, so no message of ours can be lost with it.
void SkipLibdecorWithoutPlugins();

}  // namespace frontend
