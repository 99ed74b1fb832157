/*
 * Notices cross threads through NoticeBox, whose mutex guards the text and its flag together.
 * Update takes the latest, keeps it until its deadline, then falls back to the closing hint or the
 * mode. title_ remembers what was set last, so the window is called only on a change.
 */
#include "frontend/window/window_title.h"

#include <SDL.h>

#include "frontend/window/window_sdl.h"
#include "pc/screen_state.h"

namespace frontend {

namespace {

constexpr Uint32 NOTICE_MS = 4000;  // how long a notice stays in the title bar

// "vgapoly: mode 13h", "vgapoly: text mode": the program's name and what it shows.
std::string Title(const std::string& program, std::uint8_t mode) {
  return program + (mode == pc::MODE_13H ? ": mode 13h" : ": text mode");
}

}  // namespace

void NoticeBox::Post(const std::string& line) {
  std::lock_guard lock(mutex_);
  notice_ = line;
  new_ = true;
}

bool NoticeBox::Take(std::string& into) {
  std::lock_guard lock(mutex_);
  if (!new_) return false;
  new_ = false;
  into = notice_;
  return true;
}

const std::string& WindowTitle::Opening() {
  title_ = Title(program_, pc::MODE_TEXT);
  return title_;
}

void WindowTitle::Update(SdlWindow& window, NoticeBox& notices, bool ended, std::uint8_t mode) {
  if (notices.Take(notice_)) notice_until_ = SDL_GetTicks() + NOTICE_MS;
  // The signed difference survives the tick counter's wrap: a notice taken at 4294966296 ends at
  // 3000, and the difference starts at -4000.
  if (!notice_.empty() && static_cast<Sint32>(SDL_GetTicks() - notice_until_) >= 0) notice_.clear();
  std::string title = !notice_.empty() ? notice_
                      : ended          ? program_ + ": finished, press a key to close"
                                       : Title(program_, mode);
  if (title == title_) return;
  title_ = std::move(title);
  window.SetTitle(title_);
}

}  // namespace frontend
