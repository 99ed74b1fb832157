// The front ends of this build, in the order "auto" tries them: a window
// when there is a display server to show it, the terminal when standard
// output is one, and none, which always starts. In the browser there are
// neither, and the page takes their place: drawn, or with nothing drawn as
// "none". Each driver's file defines its entry.

#include "frontend/frontend.h"

namespace frontend {

extern const Driver WINDOW_DRIVER;
extern const Driver TERMINAL_DRIVER;
extern const Driver NONE_DRIVER;
extern const Driver PAGE_DRIVER;
extern const Driver PAGE_NONE_DRIVER;

namespace {

constexpr const Driver* DRIVERS[] = {
#if VGAPOLY_WITH_PAGE
    &PAGE_DRIVER,
    &PAGE_NONE_DRIVER,
#else
#if VGAPOLY_WITH_WINDOW
    &WINDOW_DRIVER,
#endif
    &TERMINAL_DRIVER,
    &NONE_DRIVER,
#endif
};

}  // namespace

std::span<const Driver* const> Drivers() { return DRIVERS; }

}  // namespace frontend
