#pragma once
// The window's title bar: what the window shows ("vgapoly: mode 13h",
// "vgapoly: text mode"), or at the end how to close it, and for a few
// seconds instead the latest notice (a screenshot saved). Notices come from
// whichever thread makes them, through a NoticeBox; the title itself is the
// window's thread's.

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

namespace frontend {

class SdlWindow;

// The latest notice, handed over from whichever thread made it.
class NoticeBox {
 public:
  // From any thread: `line` replaces a notice not yet taken.
  void Post(const std::string& line);
  // The notice posted since the last call, into `into`; false if none.
  bool Take(std::string& into);

 private:
  std::mutex mutex_;
  std::string notice_;
  bool new_ = false;
};

// Everything here runs on the window's thread.
class WindowTitle {
 public:
  explicit WindowTitle(std::string program) : program_(std::move(program)) {}

  // The title the window opens with: the text screen's.
  const std::string& Opening();
  // Brings the title bar up to date: a notice from `notices` for a few
  // seconds, else what shows in `mode`, or at the `ended` screen how to close.
  void Update(SdlWindow& window, NoticeBox& notices, bool ended, std::uint8_t mode);

 private:
  const std::string program_;
  std::string title_;   // in the title bar now
  std::string notice_;  // in the title bar until notice_until_
  std::uint32_t notice_until_ = 0;
};

}  // namespace frontend
