#include "app/options.h"

#include <string_view>

#include "frontend/printable.h"
#include "pc/exit_status.h"

namespace app {

namespace {

// --help is laid out in two columns for an 80-column terminal: the option
// (or key) from column 3, what it does from column 23, wrapped before column 80.
constexpr std::size_t INDENT = 2;
constexpr std::size_t WORDS_COLUMN = 22;
constexpr std::size_t LINE_WIDTH = 79;

// `text` wrapped at word boundaries into lines of at most LINE_WIDTH, the
// first starting at `column` of the line begun in `out`, the others at `indent`.
void AppendWrapped(std::string_view text, std::size_t column, std::size_t indent, std::string& out) {
  bool first_word = true;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    if (!first_word && column + 1 + word.size() > LINE_WIDTH) {
      out += '\n';
      out.append(indent, ' ');
      column = indent;
      first_word = true;
    }
    if (!first_word) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    first_word = false;
  }
  out += '\n';
}

// One row of a two-column list: `left` from column 3, `words` from column 23
// (on a line of their own when `left` runs into that column).
void AppendRow(const std::string& left, const std::string& words, std::string& out) {
  out.append(INDENT, ' ');
  out += left;
  if (INDENT + left.size() + 2 > WORDS_COLUMN) {
    out += '\n';
    out.append(WORDS_COLUMN, ' ');
  } else {
    out.append(WORDS_COLUMN - INDENT - left.size(), ' ');
  }
  AppendWrapped(words, WORDS_COLUMN, WORDS_COLUMN, out);
}

// "a, b, c or d"
std::string ListOf(const std::vector<Choice>& choices) {
  std::string list;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (i > 0) list += i + 1 == choices.size() ? " or " : ", ";
    list += choices[i].value;
  }
  return list;
}

std::vector<Choice> DisplayChoices() {
  // "auto" is the first of the others that starts, so its words are theirs.
  std::string tried;
  for (const frontend::Driver* driver : frontend::Drivers()) {
    tried += std::string(tried.empty() ? "" : ", else ") + driver->auto_when;
  }
  std::vector<Choice> choices = {{frontend::AUTO, tried + " (default)"}};
  for (const frontend::Driver* driver : frontend::Drivers()) choices.push_back({driver->name, driver->about});
  return choices;
}

std::string TakeDisplay(const std::string& value, Settings& settings) {
  const std::vector<Choice> choices = DisplayChoices();
  for (const Choice& choice : choices) {
    if (choice.value == value) {
      settings.front_end.display = value;
      return {};
    }
  }
  return "unknown display '" + frontend::Printable(value) + "' (" + ListOf(choices) + ")";
}

std::string TakeCapture(const std::string& value, Settings& settings) {
  if (value.empty()) return "--capture needs a directory";
  settings.front_end.capture_dir = value;
  return {};
}

std::string TakeFullscreen(const std::string&, Settings& settings) {
  settings.front_end.fullscreen = true;
  return {};
}

std::string TakeWindowed(const std::string&, Settings& settings) {
  settings.front_end.fullscreen = false;
  return {};
}

std::string TakeScale(const std::string& value, Settings& settings) {
  // Digits only, and few enough of them to read as an int.
  const bool digits = !value.empty() && value.size() <= 3 && value.find_first_not_of("0123456789") == std::string::npos;
  const int scale = digits ? std::stoi(value) : 0;
  if (scale < 1 || scale > frontend::LARGEST_SCALE) {
    return "--scale takes a whole number from 1 to " + std::to_string(frontend::LARGEST_SCALE) + ", not '" +
           frontend::Printable(value) + "'";
  }
  settings.front_end.scale = scale;
  return {};
}

std::string TakeCalm(const std::string&, Settings& settings) {
  settings.front_end.calm = true;
  return {};
}

std::string TakeKeysFromWindow(const std::string&, Settings& settings) {
  settings.front_end.keys_from_window = true;
  return {};
}

std::string TakeHelp(const std::string&, Settings& settings) {
  settings.help = true;
  return {};
}

std::string TakeVersion(const std::string&, Settings& settings) {
  settings.version = true;
  return {};
}

static_assert(frontend::LARGEST_SCALE == 16, "--scale's words give its range");

const Option OPTIONS[] = {
    {"--display", nullptr, "NAME", nullptr, DisplayChoices, TakeDisplay},
    {"--fullscreen", nullptr, nullptr, "in the window: start full screen", nullptr, TakeFullscreen},
    {"--window", nullptr, nullptr, "in the window: start windowed (the default)", nullptr, TakeWindowed},
    {"--scale", nullptr, "N",
     "in the window: open it at N x 320 x 240, N from 1 to 16 (by default the largest of 1, 2 and 3 that "
     "fits the desktop)",
     nullptr, TakeScale},
    {"--calm", nullptr, nullptr,
     "in the window and the terminal: draw a moving picture about twice a second, not at every frame, for "
     "anyone whom rapid flashing troubles; the program runs as fast as ever",
     nullptr, TakeCalm},
    {"--keys-from-window", nullptr, nullptr,
     "in the window: take keys from the window alone, never from standard input, and keep the final "
     "screen up until one, as when started from a terminal; for a desktop's menu, which starts programs "
     "with nothing on standard input",
     nullptr, TakeKeysFromWindow},
    {"--capture", nullptr, "DIR",
     "save a PNG of every screen into DIR, one at each key wait and one of the final screen, numbered in "
     "order: DIR/01.png, DIR/02.png, ... DIR/99.png, DIR/100.png, ...",
     nullptr, TakeCapture},
    {"--help", "-h", nullptr, "show this help and exit", nullptr, TakeHelp},
    {"--version", nullptr, nullptr, "show the version and exit", nullptr, TakeVersion},
};

// The keys every front end reads, for the help; what they type is frontend/io/keys.h.
struct KeyHelp {
  const char* keys;
  std::string about;
};

std::vector<KeyHelp> Keys(const std::string& program) {
  return {
      {"any key", "ends a pause of the program; keys typed ahead are kept"},
      {"Ctrl+C, Ctrl+Break", "a break: ends the program at once (exit status " + std::to_string(pc::EXIT_BREAK) + ")"},
      {"F12", "saves a screenshot as " + program + "-NNNN.png in this directory"},
      {"Ctrl+Z", "in the terminal: suspends the program, with the terminal given back; fg resumes it"},
      {"Alt+Enter", "in the window: full screen on and off"},
  };
}

// The option of `options` that `arg` names, with the value it carries after "=" in `value`.
const Option* Find(std::span<const Option> options, std::string_view arg, std::string& value, bool& has_value) {
  for (const Option& option : options) {
    const std::string_view name = option.name;
    if (arg == name || (option.alias != nullptr && arg == option.alias)) return &option;
    if (option.argument != nullptr && arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
      value = std::string(arg.substr(name.size() + 1));
      has_value = true;
      return &option;
    }
  }
  return nullptr;
}

void AppendOptions(std::span<const Option> options, std::string& help) {
  for (const Option& option : options) {
    if (option.choices != nullptr) {
      for (const Choice& choice : option.choices()) {
        AppendRow(std::string(option.name) + "=" + choice.value, choice.about, help);
      }
      continue;
    }
    std::string left = option.alias != nullptr ? std::string(option.alias) + ", " + option.name : option.name;
    if (option.argument != nullptr) left += std::string(" ") + option.argument;
    AppendRow(left, option.about, help);
  }
}

}  // namespace

std::span<const Option> HostOptions() { return OPTIONS; }

std::string ParseArguments(std::span<char* const> arguments, Settings& settings, std::span<const Option> own) {
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view arg = arguments[i];
    const std::string shown = frontend::Printable(arg);
    // The program reads no words of its own, so a word that is no option
    // (a file name, a "-" for standard input) was meant for something it
    // does not do, and a run that ignored it would mislead.
    if (options_ended || arg == "-" || !arg.starts_with("-")) {
      return "unexpected argument '" + shown + "': only options are taken (try --help)";
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    std::string value;
    bool has_value = false;
    const Option* option = Find(own, arg, value, has_value);
    if (option == nullptr) option = Find(OPTIONS, arg, value, has_value);
    if (option == nullptr) return "unknown option '" + shown + "' (try --help)";
    if (option->argument != nullptr && !has_value) {
      if (i + 1 >= arguments.size()) return shown + " needs a value (try --help)";
      // "--capture --display=none" has forgotten the directory; one that
      // really starts with "--" is given as --capture=--name.
      const std::string_view next = arguments[i + 1];
      if (next.starts_with("--")) {
        const std::string next_shown = frontend::Printable(next);
        return shown + " needs a value, and " + next_shown + " is an option (write " + shown + "=" + next_shown +
               " if it is the value)";
      }
      value = arguments[++i];
    }
    if (std::string error = option->take(value, settings); !error.empty()) return error;
  }
  return {};
}

std::string Help(const std::string& program, const std::string& about, std::span<const Option> own) {
  std::string help = "Usage: " + program + " [OPTION]...\n" + about + "\nOptions:\n";
  AppendOptions(own, help);
  AppendOptions(OPTIONS, help);
  help += "\nKeys:\n";
  for (const KeyHelp& key : Keys(program)) AppendRow(key.keys, key.about, help);
  help += '\n';
  AppendWrapped(
      "When standard input is not a terminal its bytes are the keys, and after its end every "
      "pause passes at once: " +
          program +
          " --display=none </dev/null runs unattended. "
          "Otherwise the window keeps the final screen when the program has ended, until a key "
          "or its close button.",
      0, 0, help);
  return help;
}

std::string Version(const std::string& program) { return program + " " VGAPOLY_VERSION "\n"; }

}  // namespace app
