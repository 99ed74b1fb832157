#include "frontend/frontend.h"

#include <atomic>

#include "frontend/printable.h"

namespace frontend {

std::unique_ptr<FrontEnd> ChooseFrom(std::span<const Driver* const> drivers, const Options& options,
                                     std::string& error) {
  const bool any = options.display == AUTO;
  // Under "auto" a driver that cannot start here is passed over quietly, but
  // its reason is kept: if none starts, the user is told what each one said.
  std::string reasons;
  for (const Driver* driver : drivers) {
    if (!any && options.display != driver->name) continue;
    std::string why_not;
    if (auto front_end = driver->create(options, why_not)) return front_end;
    if (!any) {
      error = "cannot use --display=" + options.display + ": " + why_not;
      return nullptr;
    }
    reasons += std::string(reasons.empty() ? "" : "; ") + driver->name + ": " + why_not;
  }
  if (any) {
    error = "no display could start" + (reasons.empty() ? std::string() : ": " + reasons);
  } else {
    std::string names = AUTO;
    for (const Driver* driver : drivers) names += std::string(", ") + driver->name;
    error = "unknown display '" + Printable(options.display) + "' (this build has: " + names + ")";
  }
  return nullptr;
}

namespace {
std::atomic<bool> g_exit_held{false};
}  // namespace

void HoldExit() { g_exit_held.store(true); }
bool ExitHeld() { return g_exit_held.load(); }

}  // namespace frontend
