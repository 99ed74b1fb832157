// The front ends of this build, in the order "auto" tries them. The build
// decides which they are (frontend/CMakeLists.txt): natively a window when
// there is a display server to show it, the terminal when standard output
// is one, and none, which always starts; in the browser the page, drawn or
// with nothing drawn as "none". Each front end's library defines its
// drivers, and the build lists them in frontend/driver_table.inc, one
// VGAPOLY_DRIVER(NAME) a line.

#include "frontend/frontend.h"

namespace frontend {

#define VGAPOLY_DRIVER(name) extern const Driver name;
#include "frontend/driver_table.inc"
#undef VGAPOLY_DRIVER

namespace {

constexpr const Driver* DRIVERS[] = {
#define VGAPOLY_DRIVER(name) &name,
#include "frontend/driver_table.inc"
#undef VGAPOLY_DRIVER
};

}  // namespace

std::span<const Driver* const> Drivers() { return DRIVERS; }

std::unique_ptr<FrontEnd> Choose(const Options& options, std::string& error) {
  return ChooseFrom(Drivers(), options, error);
}

}  // namespace frontend
