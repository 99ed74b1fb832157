// The DOS runtime's calls, each handed to the machine the program runs on.

#include "pc/dos.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

#include "pc/clock.h"
#include "pc/machine.h"

namespace pc {

// Constant-initialized, so that the runtime works before the machine is built.
constinit internal::RuntimeLink internal::runtime_link{.clock = &host_clock};

int Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  char small[256];
  const int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (length < 0) {
    va_end(again);
    return length;
  }
  if (static_cast<std::size_t>(length) < sizeof small) {
    va_end(again);
    TheMachine().ConsoleWrite(std::string_view(small, static_cast<std::size_t>(length)));
    return length;
  }
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  text.resize(static_cast<std::size_t>(length));
  TheMachine().ConsoleWrite(text);
  return length;
}

int ReadKey() { return TheMachine().ReadKey(); }

int KeyWaiting() { return TheMachine().KeyWaiting(); }

MouseRegisters MouseInterrupt(MouseRegisters in) { return TheMachine().MouseInterrupt(in); }

void internal::ServeRequests() { TheMachine().Poll(); }

std::uint32_t internal::CalendarSeconds() { return runtime_link.clock->CalendarSeconds(); }

}  // namespace pc
