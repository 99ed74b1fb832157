#pragma once
// Front ends show the emulated PC to a person and feed it keys: a window, the
// terminal the program runs in, or nothing at all. Each is a pc::Host behind
// the small interface below, and offers itself as a Driver; the drivers sit
// in one table (drivers.cpp), chosen by name or, for "auto", the first that
// starts. A front end is a folder and a library that defines its Driver,
// named to the build (frontend/CMakeLists.txt): the options and the help
// are made from the table.

#include <memory>
#include <span>
#include <string>

#include "pc/machine.h"

namespace frontend {

struct Options {
  std::string program = "vgapoly";  // the command's name, for the window's title
  std::string display = "auto";     // "auto", or a driver's name
  std::string capture_dir;          // --capture DIR: a PNG of every screen; empty for none
  bool fullscreen = false;          // the window starts full screen
  int scale = 0;                    // the window opens at scale x 320 x 240; 0 for the largest of 1 to 3 that fits
  bool calm = false;                // a pass's picture drawn about twice a second (calm_pace.h)
  bool keys_from_window = false;    // the window reads no standard input: its own keys only
  bool text_to_read = false;        // the program's mode-13h screens carry text to read (frontend::Program)
};

// The whole steps --scale takes: at the largest, 16 x 320 x 240 is 5120 x 3840.
inline constexpr int LARGEST_SCALE = 16;

class FrontEnd : public pc::Host {
 public:
  // Starts showing `machine` and feeding it keys, on threads of its own.
  virtual void Start(pc::Machine& machine) = 0;
  // The program has run to its end (no break, no signal) and left `screen`
  // on the display. Called on the program's thread, before Stop. The window
  // keeps it up until a key; a break in the machine meanwhile returns at once.
  virtual void Ended(const pc::ScreenState& screen) { (void)screen; }
  // Stops showing: joins its threads, leaves the terminal as it found it (or
  // closes the window). Runs on every exit path; safe to call twice.
  virtual void Stop() = 0;
  // Last-ditch restore from a fatal signal: async-signal-safe, no locks, no allocation.
  virtual void EmergencyRestore() {}
  // The process is about to stop (Ctrl+Z, SIGTSTP): give the terminal back
  // as the shell expects it, for now.
  virtual void Suspend() {}
  // The process goes on after a stop (SIGCONT), whether Suspend came first
  // or not (a SIGSTOP from outside): take the terminal again and redraw.
  virtual void Resume() {}
  // A failure the run has to own up to once it has ended although the
  // program went on (a capture not saved): its exit status, or 0 for none.
  virtual int FailureStatus() const { return 0; }
};

struct Driver {
  const char* name;       // what --display calls it
  const char* about;      // what it shows, for --help
  const char* auto_when;  // for --help's account of "auto": when auto takes it
  // Makes the front end, or returns nullptr and says why it cannot start here.
  std::unique_ptr<FrontEnd> (*create)(const Options& options, std::string& why_not);
};

// What --display=auto does: the first driver in the table that starts.
inline constexpr const char* AUTO = "auto";

// Every front end this build has, in the order "auto" tries them.
std::span<const Driver* const> Drivers();

// The front end `options.display` names, or for "auto" the first that can
// start; nullptr with `error` set (one line) when none can: for a driver
// named, why it cannot; for "auto", why each one tried could not.
std::unique_ptr<FrontEnd> Choose(const Options& options, std::string& error);
// The same, from the table `drivers`.
std::unique_ptr<FrontEnd> ChooseFrom(std::span<const Driver* const> drivers, const Options& options,
                                     std::string& error);

// A front end has left one of its threads inside a library for good (a
// display server gone, with Xlib's lock held): the process must end at once
// once the run has stopped, past the libraries' clean-up at exit, which would
// wait on that thread for ever.
void HoldExit();
bool ExitHeld();

}  // namespace frontend
