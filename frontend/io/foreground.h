#pragma once
// Job control. A terminal belongs to the process group in its foreground,
// the job the shell has given it to. A job in the background that sets the
// terminal's mode or reads it is stopped by the terminal in the middle of
// that call (SIGTTOU, SIGTTIN); continued, it makes the same call again and
// is stopped again, before any signal sent to end it (kill %1) is taken:
// only fg or SIGKILL would end it. So the host blocks both signals in every
// thread (app/signals.h), and a front end never uses its terminal from the
// background. Where it needs the terminal there, it asks for the stop the
// terminal would have made (AskToStop): the host's signal thread makes it,
// once it has taken any ending signal that came first, and the front end
// looks again when the job goes on.

#include <functional>
#include <initializer_list>

namespace frontend {

// Whether the terminal on `fd` may be used now: this process is in its
// foreground process group, or it is no terminal, or not the one that
// controls this process, which job control leaves alone. Async-signal-safe.
bool InForeground(int fd);
// The same for standard input and standard output, the terminal the front
// ends use.
bool JobInForeground();

// Asks for the stop the terminal makes of a job in the background that
// uses it: SIGTTOU (SIGTTIN when `reading`) to the whole job, as the
// terminal sends it. Ours is taken by the host's signal thread, which
// stops the process unless it is in the foreground by then.
void AskToStop(bool reading = false);

// On the program's thread, before a front end takes the terminal on `fds`:
// while the job is in the background, it is stopped (AskToStop) until the
// shell brings it to the foreground (fg). True once it is there. False
// when `give_up` says so first (a signal has broken the machine), or when
// the job cannot be stopped: a process group no shell is left to bring back
// (an orphaned one), where the terminal is not to be had at all.
bool AwaitForeground(std::initializer_list<int> fds, const std::function<bool()>& give_up);

// For the host's signal thread: a stop asked for did not stop the process,
// since its group is orphaned; AwaitForeground gives up from now on.
void CannotStop();
// False once that has happened: the terminal is not to be had by waiting.
bool CanStop();

}  // namespace frontend
