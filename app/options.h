#pragma once
// The host options both commands take, in one table. The parser reads the
// arguments by it and --help is written from it, so no option can be taken
// without being listed, or listed without being taken. The values --display
// takes, and their lines of help, come from the front ends' own table.

#include <span>
#include <string>
#include <vector>

#include "frontend/frontend.h"

namespace app {

// What the options ask for.
struct Settings {
  frontend::Options front_end;
  bool help = false;     // show the help and exit
  bool version = false;  // show the version and exit
};

// One value of an option that gets a line of help of its own.
struct Choice {
  std::string value;
  std::string about;
};

struct Option {
  const char* name;      // "--capture"
  const char* alias;     // another spelling ("-h"), or nullptr
  const char* argument;  // its value in the help ("DIR"): given as NAME VALUE or NAME=VALUE; nullptr for a switch
  const char* about;     // the help's words for it, when it has no choices
  // The values it takes, each listed as NAME=VALUE with its own words; nullptr when any value goes.
  std::vector<Choice> (*choices)();
  // Takes `value` (empty for a switch) into `settings`; one line saying what is wrong, or empty.
  std::string (*take)(const std::string& value, Settings& settings);
};

// Every host option, in the order --help lists them.
std::span<const Option> HostOptions();

// Reads `arguments` (those after the command's name) into `settings` by the
// table, and by `own`, the command's own options (vgapoly-steps' --corners),
// whose `take` keeps what they read. Returns one line on the first that is
// wrong, or empty: an unknown option, a bad value, or a word that is no
// option ("extra", "-", anything after "--"), as the program takes none.
// What the user typed is repeated with its control characters escaped.
std::string ParseArguments(std::span<char* const> arguments, Settings& settings, std::span<const Option> own = {});

// The text of --help: the usage, `about` (the program's own lines), the
// command's own options and the host's, and the keys.
std::string Help(const std::string& program, const std::string& about, std::span<const Option> own = {});

// The text of --version: the command's name and the project's version, on one line.
std::string Version(const std::string& program);

}  // namespace app
