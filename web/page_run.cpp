#include "web/page_run.h"

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "frontend/frontend.h"
#include "pc/exit_status.h"

namespace web {

namespace {

// The body is JavaScript, which clang-format would take for C++.
// clang-format off
EM_JS(void, page_ended, (int status, const char* why), { VgapolyPage.ended(status, UTF8ToString(why)); });
// clang-format on

// The page passes only what its address asks for, so anything else is the
// page's own mistake; it is said on the page all the same.
std::string ParseArguments(int argc, char** argv, frontend::Options& options) {
  constexpr std::string_view DISPLAY = "--display=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!argument.starts_with(DISPLAY)) return "unknown option '" + std::string(argument) + "'";
    options.display = std::string(argument.substr(DISPLAY.size()));
  }
  return {};
}

}  // namespace

int RunOnPage(const frontend::Program& program, int argc, char** argv) {
  frontend::Options options;
  options.program = program.name;
  std::string error = ParseArguments(argc, argv, options);
  std::unique_ptr<frontend::FrontEnd> front_end;
  if (error.empty()) front_end = frontend::Choose(options, error);
  if (!front_end) {
    std::fprintf(stderr, "%s: %s\n", program.name, error.c_str());
    page_ended(pc::EXIT_USAGE, error.c_str());
    return pc::EXIT_USAGE;
  }

  const int status = frontend::Run(program, pc::TheMachine(), *front_end).status;
  page_ended(status, "");
  return status;
}

}  // namespace web
