#include "frontend/terminal/terminal_renderer.h"

#include <chrono>
#include <mutex>

#include "frontend/terminal/snapshot_feed.h"
#include "frontend/terminal/terminal_query.h"

namespace frontend {

namespace {

// How often the render thread asks for a snapshot: enough to watch the
// triangles being drawn, few enough that the drawing loop does not notice.
constexpr auto FRAME_INTERVAL = std::chrono::milliseconds(33);

}  // namespace

TerminalPicture& TerminalRenderer::NewPicture() {
  picture_ = std::make_unique<TerminalPicture>();
  return *picture_;
}

void TerminalRenderer::Start(pc::Machine& machine) {
  machine_ = &machine;
  thread_ = std::thread([this] { Loop(); });
}

void TerminalRenderer::Stop() {
  inbox_.Stop();
  if (thread_.joinable()) thread_.join();
}

void TerminalRenderer::Loop() {
  SnapshotFeed snapshots;
  std::string out;
  auto next_frame = std::chrono::steady_clock::now();
  for (;;) {
    if (snapshots.Next(*machine_, static_cast<int>(FRAME_INTERVAL.count()))) frame_.NewScreen();
    const TermSize size = QueryTermSize(out_fd_);
    // The latest notice, on the last line while its time lasts.
    const std::string notice = inbox_.TakeNotice();
    {
      std::lock_guard screen_lock(hold_.mutex);
      if (hold_.redraw) {
        hold_.redraw = false;
        frame_.Redraw();
      }
      out.clear();
      const bool draw = frame_.Compose(snapshots.screen(), size, notice, hold_.suspended, *picture_, out);
      if (!out.empty()) {
        const bool sent = writer_.Send(out, [this] { return inbox_.Stopping() || hold_.suspend_asked; });
        if (!sent && (inbox_.Stopping() || writer_.Failed())) return;
        // Cut short by a suspend, it is drawn whole once the terminal is back.
        if (draw) frame_.Sent(sent);
      }
    }
    next_frame += FRAME_INTERVAL;
    const auto now = std::chrono::steady_clock::now();
    if (next_frame < now) next_frame = now;
    if (inbox_.WaitUntil(next_frame)) return;
  }
}

}  // namespace frontend
