#include "frontend/reports.h"

#include <cstdio>
#include <mutex>

namespace frontend {

namespace {

std::mutex reports_mutex;
bool reports_held = false;
std::string held_reports;

}  // namespace

void Report(const std::string& line) {
  std::lock_guard lock(reports_mutex);
  if (reports_held) {
    held_reports += line;
    held_reports += '\n';
    return;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
}

void HoldReports() {
  std::lock_guard lock(reports_mutex);
  reports_held = true;
}

std::string TakeHeldReports() {
  std::lock_guard lock(reports_mutex);
  reports_held = false;
  std::string taken;
  taken.swap(held_reports);
  return taken;
}

}  // namespace frontend
