// The page front end: the emulated display on the canvas of a web page
// (web/page.js is the page's half), the console's transcript as text below
// it, keys from the page's keyboard events. The browser's build has this
// file for its front ends, and neither a terminal nor a window.
//
// A page has one thread, and the program keeps its shape on it: it blocks
// in its key waits and runs its ten-second loops. Compiled with Asyncify,
// its stack can be put aside and taken up again, so wherever it would block
// or run on, it hands the thread to the page for a moment instead. All of
// those places are calls into the machine's clock, which is why the front
// end is the clock as well: the wait for a key (until one comes), the naps
// of a retrace poll, and its readings of the time once a frame has passed,
// about 60 times a second. Only then is the screen copied and drawn, so the
// drawing loop pays for the picture once a frame and for nothing between.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/frontend.h"
#include "frontend/io/colours.h"
#include "frontend/io/keys.h"
#include "frontend/io/text_image.h"
#include "frontend/page/page_keys.h"
#include "pc/clock.h"
#include "pc/cp437.h"
#include "pc/exit_status.h"

namespace frontend {

namespace {

// What the page is told, in web/page.js. A picture comes as RGBA, red first
// in memory, as ImageData holds it; the cursor as the cell's place and its
// colour, or a negative row for none.
EM_JS(void, page_console, (const char* utf8, int length), { VgapolyPage.console(UTF8ToString(utf8, length)); });
EM_JS(void, page_draw, (const std::uint32_t* rgba, int width, int height), {
  VgapolyPage.draw(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
});
EM_JS(void, page_cursor, (int row, int column, std::uint32_t rgba), { VgapolyPage.cursor(row, column, rgba); });
EM_JS(void, page_mode, (int mode), { VgapolyPage.mode(mode); });
EM_JS(void, page_waiting, (int waiting), { VgapolyPage.waiting(waiting != 0); });
EM_JS(void, page_screenshot, (), { VgapolyPage.screenshot(); });
EM_JS(void, page_toggle_fullscreen, (), { VgapolyPage.toggleFullscreen(); });
EM_JS(void, page_wake, (), { VgapolyPage.wake(); });
// Whether a key pressed now is meant for the program: the focus is on the
// screen or on nothing in particular, not on a button or the transcript.
EM_JS(int, page_takes_keys, (), { return VgapolyPage.takesKeys() ? 1 : 0; });
// How long a pass's picture stays up before the next: a frame, half a
// second when the reader has asked for calm, or a negative time while the
// page is hidden and nothing is drawn at all.
EM_JS(double, page_paint_interval, (int moving), { return VgapolyPage.paintInterval(moving !== 0); });
// Hands the thread to the page for `ms` milliseconds, or until page_wake;
// with 0, just long enough for the page to take its events and draw.
EM_ASYNC_JS(void, page_pause, (double ms), { await VgapolyPage.pause(ms); });

constexpr double FRAME_MS = 1000.0 / 60;  // the page's turns, at most one a refresh
constexpr double KEY_WAIT_TURN_MS = 250;  // a key wait looks again at least this often
constexpr double CLOCK_STEP_MS = 0.1;     // the coarsest step of a page's clock
constexpr double POLL_STEP_MS = 0.001;    // how far each read of 3DAh moves it on between steps

// A colour as ImageData holds it.
std::uint32_t Rgba(const Rgb& colour) {
  return 0xFF000000u | std::uint32_t{colour.blue} << 16 | std::uint32_t{colour.green} << 8 | colour.red;
}

class PageFrontEnd;
PageFrontEnd* the_page = nullptr;  // the one running, for the page's buttons

class PageFrontEnd final : public FrontEnd, private pc::Clock {
 public:
  explicit PageFrontEnd(bool draw) : draw_(draw) {}
  ~PageFrontEnd() override { Stop(); }

  // Keys are heard on the whole document, and taken while the focus is on
  // the screen or on the page itself (page_takes_keys).
  void Start(pc::Machine& machine) override {
    machine_ = &machine;
    machine.UseClock(this);
    the_page = this;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, &PageFrontEnd::OnKeyDown);
    machine.Snapshot(live_);
    page_mode(live_.mode);
    if (draw_) Paint(live_);
  }

  // The last screen stays on the page, and the machine keeps nothing of the page's.
  void Stop() override {
    if (machine_ == nullptr) return;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, true, nullptr);
    the_page = nullptr;
    Show();
    machine_->UseClock(nullptr);
    machine_ = nullptr;
  }

  // The transcript, as the none front end writes it: what was printed, and
  // a line of its own for each screen.
  void Console(std::string_view cp437) override {
    if (cp437.empty()) return;
    const std::string utf8 = pc::Cp437ToUtf8(cp437);
    page_console(utf8.data(), static_cast<int>(utf8.size()));
    at_line_start_ = cp437.back() == '\n';
  }

  void ModeSet(std::uint8_t mode) override {
    if (!at_line_start_) page_console("\n", 1);
    at_line_start_ = true;
    page_mode(mode);
  }

  void KeyWait(const pc::ScreenState& screen) override {
    if (draw_) Paint(screen);
    page_waiting(1);
  }

 private:
  // ---- The clock, on the program's calls into the machine ----
  //
  // The page has two clocks: the calendar (Date.now(), in whole
  // milliseconds), and a monotonic clock (performance.now()) that costs five
  // times as much to read, some 300 ns in Chromium. time() reads the
  // calendar, as it does natively: the demo calls it once a polygon, and on
  // the other clock those reads alone would take a sixth of pass 2. The
  // retrace, which needs finer steps, is timed on the monotonic clock.

  // time(): once a frame has passed on the calendar, or it has been set
  // back, the page has its turn first.
  std::uint32_t CalendarSeconds() override {
    double now = emscripten_date_now();
    if (!(now >= turn_date_ms_ && now < turn_date_ms_ + FRAME_MS)) {
      TakeTurn(0);
      now = turn_date_ms_;
    }
    return static_cast<std::uint32_t>(now / 1000);
  }

  // The retrace's clock, read at every poll of 3DAh. A page's clock moves in
  // steps of up to 0.1 ms (browsers coarsen it unless the page is isolated
  // from other origins), wider than the 64 microseconds a retrace lasts, so
  // a poll could step right over one. Between steps each read moves it on by
  // a microsecond, never past the next step.
  double MonotonicSeconds() override {
    double now = emscripten_get_now();
    if (now >= turn_ms_ + FRAME_MS) {
      TakeTurn(0);
      now = turn_ms_;
    }
    last_poll_ms_ = std::max(now, std::min(last_poll_ms_ + POLL_STEP_MS, now + CLOCK_STEP_MS));
    return last_poll_ms_ / 1000;
  }

  void Sleep(double seconds) override { TakeTurn(seconds * 1000); }

  // A key wait: the page has the thread until a key or a break has come.
  // Nothing else here can make the wait ready, and the key handler wakes
  // the pause at once, so the turns between are only a second look.
  void Wait(std::condition_variable&, std::unique_lock<std::mutex>& lock,
            const std::function<bool()>& ready) override {
    while (!ready()) {
      lock.unlock();
      page_pause(KEY_WAIT_TURN_MS);
      lock.lock();
    }
    page_waiting(0);
  }

  // The page's turn: the screen drawn (once a refresh at most, or as
  // seldom as the page asks), then the thread handed over for `ms`; the
  // turn's end on both clocks. The program runs on the same whatever is
  // drawn; only the copies of the screen are fewer.
  void TakeTurn(double ms) {
    const double now = emscripten_get_now();
    if (draw_ && now >= next_paint_ms_) {
      const double interval = page_paint_interval(live_.mode == pc::MODE_13H);
      if (interval >= 0) {
        Show();
        next_paint_ms_ = now + std::max(interval, FRAME_MS);
      }
    }
    page_pause(ms);
    turn_ms_ = emscripten_get_now();
    turn_date_ms_ = emscripten_date_now();
  }

  // ---- Keys, while the program has given way ----

  static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void* self) {
    if (!page_takes_keys()) return EM_FALSE;
    return static_cast<PageFrontEnd*>(self)->KeyDown(*event) ? EM_TRUE : EM_FALSE;
  }

 public:
  // A tap on the screen, or the page's Continue button: a key, as Space.
  // Any key goes on in the demo and the toolkit; in vgapoly-steps Space is
  // the next step, where Enter would run the polygon to its end.
  void Press() {
    machine_->PushKey(' ');
    page_wake();
  }

  // The page's Break button, as Ctrl+C.
  void Break() {
    machine_->Break(pc::EXIT_BREAK);
    page_wake();
  }

 private:

  bool KeyDown(const EmscriptenKeyboardEvent& event) {
    const PageKey key =
        PageKeyDown({event.key, event.code, event.ctrlKey != 0, event.altKey != 0, event.metaKey != 0});
    switch (key.action) {
      case PageKey::Action::NOTHING:
        return false;
      case PageKey::Action::INPUT:
        if (key.input.is_key) {
          PressKey(*machine_, key.input.key);
        } else {
          machine_->TypeCode(key.input.code);
        }
        break;
      case PageKey::Action::SCREENSHOT:
        if (!event.repeat) page_screenshot();
        break;
      case PageKey::Action::BREAK:
        machine_->Break(pc::EXIT_BREAK);
        break;
      case PageKey::Action::FULLSCREEN:
        if (!event.repeat) page_toggle_fullscreen();
        break;
    }
    page_wake();
    return true;
  }

  // ---- The picture ----

  // What the machine shows now.
  void Show() {
    if (!draw_) return;
    machine_->Snapshot(live_);
    Paint(live_);
  }

  // Mode 13h as 320 x 200 in the DAC's colours, text mode as 640 x 400 in
  // the 8 x 16 font; the page blinks the cursor over it on its own.
  void Paint(const pc::ScreenState& screen) {
    if (screen.mode == pc::MODE_13H) {
      const std::array<Rgb, 256> palette = ExpandPalette(screen.dac);
      std::array<std::uint32_t, 256> colours;
      for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = Rgba(palette[i]);
      for (int i = 0; i < pc::FRAME_BYTES; ++i) rgba_[i] = colours[screen.frame[i]];
      page_draw(rgba_.data(), pc::FRAME_WIDTH, pc::FRAME_HEIGHT);
      page_cursor(-1, 0, 0);
      return;
    }
    DrawTextImage(screen, text_pixels_);
    std::array<std::uint32_t, 16> colours;
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = Rgba(TEXT_PALETTE[i]);
    for (int i = 0; i < TEXT_IMAGE_PIXELS; ++i) rgba_[i] = colours[text_pixels_[i] & 0x0F];
    page_draw(rgba_.data(), TEXT_IMAGE_WIDTH, TEXT_IMAGE_HEIGHT);
    const int row = screen.cursor_row, column = screen.cursor_column;
    if (row >= 0 && row < pc::TEXT_ROWS && column >= 0 && column < pc::TEXT_COLUMNS) {
      // The BIOS's underline cursor takes the cell's foreground colour.
      page_cursor(row, column, colours[(screen.text[row * pc::TEXT_COLUMNS + column] >> 8) & 0x0F]);
    } else {
      page_cursor(-1, 0, 0);
    }
  }

  const bool draw_;
  pc::Machine* machine_ = nullptr;
  double turn_ms_ = 0;        // the end of the page's last turn, on the monotonic clock
  double turn_date_ms_ = 0;   // the same on the calendar
  double next_paint_ms_ = 0;  // on the monotonic clock
  double last_poll_ms_ = 0;   // the retrace clock's last reading
  bool at_line_start_ = true;
  pc::ScreenState live_;
  std::vector<std::uint8_t> text_pixels_ = std::vector<std::uint8_t>(TEXT_IMAGE_PIXELS);
  std::vector<std::uint32_t> rgba_ = std::vector<std::uint32_t>(TEXT_IMAGE_PIXELS);
};

std::unique_ptr<FrontEnd> CreateDrawn(const Options&, std::string&) {
  return std::make_unique<PageFrontEnd>(true);
}

std::unique_ptr<FrontEnd> CreateBlank(const Options&, std::string&) {
  return std::make_unique<PageFrontEnd>(false);
}

}  // namespace

// What the page's own controls do (web/page.js): 0, a key; 1, a break.
// Nothing while no program runs.
extern "C" EMSCRIPTEN_KEEPALIVE void vgapoly_page_control(int what) {
  if (the_page == nullptr) return;
  if (what == 1) {
    the_page->Break();
  } else {
    the_page->Press();
  }
}

extern const Driver PAGE_DRIVER = {
    "page",
    "the page's canvas, with the console's text below it",
    "the page",
    CreateDrawn,
};

// The page drawing nothing: the program runs as it does with a picture, its
// text and keys the page's, which is how the page's cost is measured.
extern const Driver PAGE_NONE_DRIVER = {
    "none",
    "nothing drawn; the console's text on the page",
    "none",
    CreateBlank,
};

}  // namespace frontend
