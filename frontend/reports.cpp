/*
 * Formats reports and prints, keeps or hands them on, with one mutex over the shared state.
 * HoldReports turns printing into collecting until TakeHeldReports. SharedLine holds the same
 * mutex for its whole life, so a transcript write and a report cannot interleave;
 * transcript_mid_line carries the state of the line between them.
 */
#include "frontend/reports.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace frontend {

namespace {

std::mutex reports_mutex;
std::string command_name = "vgapoly";
bool reports_held = false;
std::string held_reports;
std::function<void(const std::string&)> shown_with;
// The transcript's text on standard error's file stops mid-line.
bool transcript_mid_line = false;

// Whether `a` and `b` are one open file (a terminal under two descriptors,
// one pipe, one log).
bool SameFile(int a, int b) {
  struct stat sa {}, sb {};
  // A descriptor that fstat refuses, such as a closed one, counts as a different file.
  return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

void SetCommandName(const std::string& name) {
  std::lock_guard lock(reports_mutex);
  command_name = name;
}

std::string CommandName() {
  std::lock_guard lock(reports_mutex);
  return command_name;
}

void Report(const std::string& message) {
  std::lock_guard lock(reports_mutex);
  const std::string line = command_name + ": " + message;
  // Runs with reports_mutex locked, even while reports are held, so the function must not call
  // Report itself: the mutex is not recursive.
  if (shown_with) shown_with(line);
  if (reports_held) {
    held_reports += line;
    held_reports += '\n';
    return;
  }
  // If the transcript stopped after "abc", the leading newline ends that line first.
  std::fprintf(stderr, "%s%s\n", transcript_mid_line ? "\n" : "", line.c_str());
  transcript_mid_line = false;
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

void ShowReportsWith(std::function<void(const std::string& line)> show) {
  std::lock_guard lock(reports_mutex);
  shown_with = std::move(show);
}

SharedLine::SharedLine(int fd, bool& at_line_start) : shared_(SameFile(fd, STDERR_FILENO)), at_line_start_(at_line_start) {
  // Stays locked until the destructor, so the owner must not call Report or CommandName meanwhile.
  reports_mutex.lock();
  // A clear flag means the last shared text ended its line, or a printed report has ended it
  // since.
  if (shared_ && !transcript_mid_line) at_line_start_ = true;
}

SharedLine::~SharedLine() {
  if (shared_) transcript_mid_line = !at_line_start_;
  reports_mutex.unlock();
}

}  // namespace frontend
