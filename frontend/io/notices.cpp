#include "frontend/io/notices.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace frontend {

namespace {

std::mutex notices_mutex;
std::string command_name = "vgapoly";
bool notices_held = false;
std::string held_notices;
std::function<void(const std::string&)> shown_with;
// The transcript's text on standard error's file stops mid-line.
bool transcript_mid_line = false;

// Whether `a` and `b` are one open file (a terminal under two descriptors,
// one pipe, one log).
bool SameFile(int a, int b) {
  struct stat sa {
  }, sb{};
  return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

void SetCommandName(const std::string& name) {
  std::lock_guard lock(notices_mutex);
  command_name = name;
}

std::string CommandName() {
  std::lock_guard lock(notices_mutex);
  return command_name;
}

namespace {

// The same line again and again (F12 held against a full directory) is said
// once, with a count: held, as one line that ends "(N times)"; printed at
// once, the first time as it comes and the rest in one line at the next
// other notice or at the end, "(N more times)". Under notices_mutex.
std::string last_line;
int last_repeats = 0;                          // times it came again since it was printed (or held)
std::size_t last_held_at = std::string::npos;  // where its held line begins

void PrintLine(const std::string& line) {
  std::fprintf(stderr, "%s%s\n", transcript_mid_line ? "\n" : "", line.c_str());
  transcript_mid_line = false;
}

// " (91 times)", or for the repeats after the first " (90 more times)", " (once more)".
std::string Times(int count, bool more) {
  if (more && count == 1) return " (once more)";
  return " (" + std::to_string(count) + (more ? " more times)" : " times)");
}

// Says the repeats of the last line that are still to be said.
void SayRepeats() {
  if (last_repeats > 0 && last_held_at == std::string::npos) PrintLine(last_line + Times(last_repeats, true));
  last_repeats = 0;
}

}  // namespace

void Notice(const std::string& message) {
  std::lock_guard lock(notices_mutex);
  const std::string line = command_name + ": " + message;
  if (line == last_line) {
    ++last_repeats;
    const std::string counted = line + Times(last_repeats + 1, false);
    if (shown_with) shown_with(counted);
    // Held, the count is in its line; printed, it is said later (SayRepeats).
    if (last_held_at != std::string::npos) held_notices.replace(last_held_at, std::string::npos, counted + "\n");
    return;
  }
  SayRepeats();
  last_line = line;
  last_held_at = std::string::npos;
  if (shown_with) shown_with(line);
  if (notices_held) {
    last_held_at = held_notices.size();
    held_notices += line;
    held_notices += '\n';
    return;
  }
  PrintLine(line);
}

void FlushNotices() {
  std::lock_guard lock(notices_mutex);
  SayRepeats();
  last_line.clear();
  last_held_at = std::string::npos;
}

void HoldNotices() {
  std::lock_guard lock(notices_mutex);
  notices_held = true;
}

std::string TakeHeldNotices() {
  std::lock_guard lock(notices_mutex);
  notices_held = false;
  std::string taken;
  taken.swap(held_notices);
  // A repeat of the last line held is printed from now on, counted anew.
  if (last_held_at != std::string::npos) last_line.clear();
  last_held_at = std::string::npos;
  return taken;
}

void ShowNoticesWith(std::function<void(const std::string& line)> show) {
  std::lock_guard lock(notices_mutex);
  shown_with = std::move(show);
}

SharedLine::SharedLine(int fd, bool& at_line_start)
    : shared_(SameFile(fd, STDERR_FILENO)), at_line_start_(at_line_start) {
  notices_mutex.lock();
  if (shared_ && !transcript_mid_line) at_line_start_ = true;
}

SharedLine::~SharedLine() {
  if (shared_) transcript_mid_line = !at_line_start_;
  notices_mutex.unlock();
}

}  // namespace frontend
