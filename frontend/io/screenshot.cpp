#include "frontend/io/screenshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "frontend/io/file_write.h"
#include "frontend/io/keys.h"
#include "frontend/io/notices.h"
#include "frontend/io/png.h"

namespace frontend {

bool FreshScreen(pc::Machine& machine, pc::SnapshotHandle& out, int timeout_ms) {
  std::uint64_t serial = 0;
  bool have = machine.LatestSnapshot(out, &serial);
  machine.RequestSnapshot();
  if (machine.WaitSnapshot(serial, timeout_ms)) have = machine.LatestSnapshot(out, &serial) || have;
  return have;
}

namespace {

constexpr int MAX_SCREENSHOTS = 9999;  // NAME-0001.png .. NAME-9999.png

// The command's name names its screenshots: vgapoly-0001.png, vgapoly-toolkit-0001.png.
std::string ScreenshotName(int number) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04d", number);
  return CommandName() + "-" + digits + ".png";
}

// Where the next screenshot looks first: after the last one taken, in the
// directory it was taken in. Another directory starts again from 1. The
// directory is held open, so that no other can come to have its number.
struct NextNumber {
  std::mutex mutex;
  int dir_fd = -1;
  int number = 1;
};
NextNumber next_number;

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

void SaveScreenshot(const pc::ScreenState& screen) {
  std::lock_guard lock(next_number.mutex);
  struct stat here {
  }, last{};
  if (::stat(".", &here) == 0 &&
      (next_number.dir_fd < 0 || ::fstat(next_number.dir_fd, &last) != 0 || !SameFile(here, last))) {
    if (next_number.dir_fd >= 0) ::close(next_number.dir_fd);
    next_number.dir_fd = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    next_number.number = 1;
  }
  int number = next_number.number;
  const std::vector<std::uint8_t> bytes = EncodePng(screen);
  if (bytes.empty()) {
    Notice("screenshot not saved: the PNG could not be encoded");
    return;
  }
  PendingFile file(AT_FDCWD, bytes);
  if (!file.Error().empty()) {
    Notice("screenshot not saved to " + ScreenshotName(number) + ": " + file.Error());
    return;
  }
  // Naming the file is the step that fails when the name is taken, so two
  // screenshots at once (or another program) never share or overwrite one.
  for (; number <= MAX_SCREENSHOTS; ++number) {
    const int error = file.Name(ScreenshotName(number), FileMode::CREATE_NEW);
    if (error == EEXIST) continue;
    if (error != 0) {
      Notice("screenshot not saved to " + ScreenshotName(number) + ": " + std::strerror(error));
      next_number.number = number;
      return;
    }
    Notice("screenshot saved to " + ScreenshotName(number));
    next_number.number = number + 1;
    return;
  }
  next_number.number = 1;  // all taken: the next one looks again, for a name since freed
  Notice("screenshot not saved: " + ScreenshotName(1) + " to " + ScreenshotName(MAX_SCREENSHOTS) + " all exist");
}

}  // namespace frontend
