// The page front end: the emulated display on the canvas of a web page
// (web/page.js is the page's half), the console's transcript as text below
// it, keys from the page's keyboard events. The browser's build has this
// file for its front ends, and neither a terminal nor a window.
//
// The program runs on the page's one thread and gives the page its turns
// from its calls into the machine's clock, so the front end brings the
// clock (page_clock.h). Only at those turns, about 60 times a second, is
// the screen copied and drawn (page_picture.h), so the drawing loop pays
// for the picture once a frame and for nothing between.

#include <memory>
#include <string>
#include <string_view>

#include "frontend/frontend.h"
#include "frontend/page/page_calls.h"
#include "frontend/page/page_clock.h"
#include "frontend/page/page_input.h"
#include "frontend/page/page_picture.h"
#include "pc/cp437.h"
#include "pc/machine.h"

namespace frontend {

namespace {

class PageFrontEnd final : public FrontEnd {
 public:
  explicit PageFrontEnd(bool drawn) : picture_(drawn) {}
  ~PageFrontEnd() override { Stop(); }

  void Start(pc::Machine& machine) override {
    machine_ = &machine;
    machine.UseClock(&clock_);
    input_.Start(machine);
    picture_.Start(machine);
  }

  // The last screen stays on the page, and the machine keeps nothing of the page's.
  void Stop() override {
    if (machine_ == nullptr) return;
    input_.Stop();
    picture_.Show(*machine_);
    machine_->UseClock(nullptr);
    machine_ = nullptr;
  }

  // The transcript, as the none front end writes it: what was printed, and
  // a line of its own for each screen.
  void Console(std::string_view cp437) override {
    if (cp437.empty()) return;
    PageConsole(pc::Cp437ToUtf8(cp437));
    at_line_start_ = cp437.back() == '\n';
  }

  void ModeSet(std::uint8_t mode) override {
    if (!at_line_start_) PageConsole("\n");
    at_line_start_ = true;
    PageMode(mode);
  }

  void KeyWait(const pc::ScreenState& screen) override {
    picture_.Paint(screen);
    PageWaiting(true);
  }

 private:
  pc::Machine* machine_ = nullptr;
  bool at_line_start_ = true;
  PagePicture picture_;
  PageClock clock_{[this] { picture_.AtTurn(*machine_); }};
  PageInput input_;
};

// The page draws unless the address asks for none (?display=none): the
// same run, its text and keys the page's, with nothing drawn, which is how
// the page's cost is measured. Nothing here can keep a page from starting.
std::unique_ptr<FrontEnd> Create(const Options& options, std::string&) {
  return std::make_unique<PageFrontEnd>(options.display != "none");
}

}  // namespace

extern const Driver PAGE_DRIVER = {
    "page",
    "the page's canvas, with the console's text below it",
    "the page",
    Create,
};

extern const Driver PAGE_NONE_DRIVER = {
    "none",
    "nothing drawn; the console's text on the page",
    "none",
    Create,
};

}  // namespace frontend
