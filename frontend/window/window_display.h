#pragma once
// What the window asks of the display before and while it opens: whether a
// Wayland server's socket can be found, how large a window the desktop
// takes, and whether the window's thread sleeps on the server's answers.

#include <sys/types.h>

namespace frontend {

// Whether XDG_RUNTIME_DIR names a directory, where a Wayland server keeps its socket.
bool RuntimeDirUsable();

// Whether thread `tid` of this process is asleep, waiting for something
// (state S in /proc), rather than running or waiting for a processor.
bool Asleep(pid_t tid);

// The scale the window opens at, on SDL's thread once video is up: `wanted`
// (--scale N), or for 0 the largest of the whole steps up to 3 that fits the
// desktop. A window larger than the desktop cannot be seen whole, nor its
// title bar reached: N is brought down to what fits, and the user told;
// --fullscreen is the way to the whole screen.
int FittingScale(int wanted);

}  // namespace frontend
