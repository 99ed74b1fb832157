#include "frontend/page/page_calls.h"

#include <emscripten.h>

namespace frontend {

namespace {

// The bodies are JavaScript, which clang-format would take for C++.
// clang-format off
EM_JS(void, page_console, (const char* utf8, int length), { VgapolyPage.console(UTF8ToString(utf8, length)); });
EM_JS(void, page_draw, (const std::uint8_t* pixels, int width, int height, const std::uint8_t* palette, int colours), {
  VgapolyPage.draw(HEAPU8.subarray(pixels, pixels + width * height), width, height,
                   HEAPU8.subarray(palette, palette + colours * 3));
});
EM_JS(void, page_cursor, (int row, int column, int colour), { VgapolyPage.cursor(row, column, colour); });
EM_JS(void, page_mode, (int mode), { VgapolyPage.mode(mode); });
EM_JS(void, page_waiting, (int waiting), { VgapolyPage.waiting(waiting != 0); });
EM_JS(void, page_screenshot, (), { VgapolyPage.screenshot(); });
EM_JS(void, page_toggle_fullscreen, (), { VgapolyPage.toggleFullscreen(); });
EM_JS(void, page_wake, (), { VgapolyPage.wake(); });
EM_JS(int, page_takes_keys, (), { return VgapolyPage.takesKeys() ? 1 : 0; });
EM_JS(double, page_paint_interval, (int moving), { return VgapolyPage.paintInterval(moving !== 0); });
EM_ASYNC_JS(void, page_pause, (double ms), { await VgapolyPage.pause(ms); });
// clang-format on

}  // namespace

void PageConsole(std::string_view utf8) { page_console(utf8.data(), static_cast<int>(utf8.size())); }
void PageDraw(const std::uint8_t* pixels, int width, int height, const std::uint8_t* palette, int colours) {
  page_draw(pixels, width, height, palette, colours);
}
void PageCursor(int row, int column, int colour) { page_cursor(row, column, colour); }
void PageMode(std::uint8_t mode) { page_mode(mode); }
void PageWaiting(bool waiting) { page_waiting(waiting ? 1 : 0); }
void PageScreenshot() { page_screenshot(); }
void PageToggleFullscreen() { page_toggle_fullscreen(); }
void PageWake() { page_wake(); }
bool PageTakesKeys() { return page_takes_keys() != 0; }
double PagePaintInterval(bool moving) { return page_paint_interval(moving ? 1 : 0); }
void PagePause(double ms) { page_pause(ms); }

}  // namespace frontend
