/*
 * Answers three separate questions from the environment, /proc and SDL, with no state shared
 * between them. The first two turn any failed lookup into false. The third always gives a scale,
 * and sends a notice only when a requested one had to be lowered.
 */
#include "frontend/window/window_display.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/io/notices.h"
#include "frontend/io/picture_box.h"

namespace frontend {

namespace {

constexpr int LARGEST_INITIAL_SCALE = 3;

}  // namespace

bool RuntimeDirUsable() {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  struct stat info {};
  return dir != nullptr && *dir != '\0' && ::stat(dir, &info) == 0 && S_ISDIR(info.st_mode);
}

bool Asleep(pid_t tid) {
  if (tid <= 0) return false;
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%d/stat", static_cast<int>(tid));
  std::FILE* file = std::fopen(path, "re");
  if (file == nullptr) return false;
  char line[512];
  const bool read = std::fgets(line, sizeof line, file) != nullptr;
  std::fclose(file);
  // "tid (name) S ...": the name may hold spaces and parentheses, the state follows the last ')'.
  const char* end = read ? std::strrchr(line, ')') : nullptr;
  // Testing end[1] first keeps end[2] inside the string when the ')' comes last. "7 (a) b) S 1"
  // gives S.
  return end != nullptr && end[1] == ' ' && end[2] == 'S';
}

int FittingScale(int wanted) {
  // Starts at the size of scale 1, so if neither SDL call fills it in, only 1 fits.
  SDL_Rect desktop{0, 0, SHAPE_WIDTH, SHAPE_HEIGHT};
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) SDL_GetDisplayBounds(0, &desktop);
  const auto fits = [&desktop](int n) { return SHAPE_WIDTH * n <= desktop.w && SHAPE_HEIGHT * n <= desktop.h; };
  // Counts down to the first scale that fits, stopping at 1 even if that is too large.
  int scale = wanted == 0 ? LARGEST_INITIAL_SCALE : wanted;
  while (scale > 1 && !fits(scale)) --scale;
  if (wanted != 0 && scale != wanted) {
    const auto size = [](int n) { return std::to_string(SHAPE_WIDTH * n) + " x " + std::to_string(SHAPE_HEIGHT * n); };
    Notice("--scale " + std::to_string(wanted) + " (" + size(wanted) + ") is larger than the desktop (" +
           std::to_string(desktop.w) + " x " + std::to_string(desktop.h) + "): the window opens at --scale " +
           std::to_string(scale) + " (" + size(scale) + "); --fullscreen fills the screen");
  }
  return scale;
}

}  // namespace frontend
