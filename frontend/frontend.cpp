#include "frontend/frontend.h"

#include <array>

#include "frontend/none.h"
#include "frontend/terminal.h"
#if VGAPOLY_WITH_WINDOW
#include "frontend/window.h"
#endif

namespace frontend {

namespace {

constexpr std::array DRIVERS = {
#if VGAPOLY_WITH_WINDOW
    Driver{"window", CreateWindow},
#endif
    Driver{"terminal", CreateTerminal},
    Driver{"none", CreateNone},
};

}  // namespace

std::span<const Driver> Drivers() { return DRIVERS; }

std::unique_ptr<FrontEnd> Choose(const Options& options, std::string& error) {
  const bool any = options.display == "auto";
  for (const Driver& driver : Drivers()) {
    if (!any && options.display != driver.name) continue;
    std::string why_not;
    if (auto front_end = driver.create(options, why_not)) return front_end;
    if (!any) {
      error = "cannot use --display=" + options.display + ": " + why_not;
      return nullptr;
    }
  }
  if (any) {
    error = "no display could start";
  } else {
    std::string names;
    for (const Driver& driver : Drivers()) names += std::string(names.empty() ? "" : ", ") + driver.name;
    error = "unknown display '" + options.display + "' (this build has: auto, " + names + ")";
  }
  return nullptr;
}

}  // namespace frontend
