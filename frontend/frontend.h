#pragma once
// Front ends show the emulated PC to a person and feed it keys: a window, the
// terminal the program runs in, or nothing at all. Each is a pc::Host; the
// drivers sit in one table, chosen by name or, for "auto", the first that starts.

#include <memory>
#include <span>
#include <string>

#include "pc/machine.h"

namespace frontend {

struct Options {
  std::string program = "vgapoly";  // the command's name, for the window's title
  std::string display = "auto";  // auto | window | terminal | none
  std::string capture_dir;       // --capture DIR: a PNG at every key wait; empty for none
};

class FrontEnd : public pc::Host {
 public:
  // Starts showing `machine` and feeding it keys, on threads of its own.
  virtual void Start(pc::Machine& machine) = 0;
  // Stops showing: joins its threads, leaves the terminal as it found it (or
  // closes the window). Runs on every exit path; safe to call twice.
  virtual void Stop() = 0;
  // Last-ditch restore from a fatal signal: async-signal-safe, no locks, no allocation.
  virtual void EmergencyRestore() {}
};

struct Driver {
  const char* name;
  // Makes the front end, or returns nullptr and says why it cannot start here.
  std::unique_ptr<FrontEnd> (*create)(const Options& options, std::string& why_not);
};

// Every front end this build has, in the order "auto" tries them.
std::span<const Driver> Drivers();

// The front end `options.display` names, or for "auto" the first that can
// start; nullptr with `error` set (one line) when the one named cannot.
std::unique_ptr<FrontEnd> Choose(const Options& options, std::string& error);

}  // namespace frontend
