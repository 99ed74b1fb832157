#pragma once
// The window's ties to an X server, where it has one. Xlib's own handlers
// end the process on any error: a display server that has gone away or a
// request it refused would leave with status 1 and Xlib's words, past every
// restore. The handlers here are the whole process's (SDL's connections
// included, on whatever thread reads them) and leave the run's end to the
// window instead. The window's events are waited for on the connection
// itself, so that no other wake-up is ever sent to the window (see the .cpp).

#include <string>

struct SDL_Window;

namespace frontend {

// Called on the thread that found the server gone, inside Xlib; that thread
// then waits for ever, since Xlib cannot go on with the connection.
using XServerLost = void (*)(void* context);

// Installs both handlers, once, before SDL opens its connections: SDL keeps
// the handler it finds and hands errors on to it. `lost` is called when the
// server has gone away.
void TakeXErrors(XServerLost lost, void* context);

// The first request the server refused since the last call, in words
// ("BadWindow (invalid Window parameter) for request 25 (X_SendEvent)"), or
// empty. A refused request is a fault of the window's, never the user's.
std::string TakeXProtocolError();

// The descriptor of `window`'s X connection, or -1 when it has none (Wayland).
int XConnectionDescriptor(SDL_Window* window);

// Whether `window`'s X connection holds events it has read already, which
// its descriptor no longer shows: any call that waits for a reply reads
// whatever came before the reply, a key press among it.
bool XEventsRead(SDL_Window* window);

}  // namespace frontend
