#include "frontend/screenshot.h"

#include <cstdio>
#include <string>
#include <vector>

#include "frontend/file_write.h"
#include "frontend/png.h"
#include "frontend/reports.h"

namespace frontend {

namespace {
constexpr int MAX_SCREENSHOTS = 9999;  // vgapoly-0001.png .. vgapoly-9999.png
}  // namespace

void SaveScreenshot(const pc::ScreenState& screen) {
  const std::vector<std::uint8_t> bytes = EncodePng(screen);
  if (bytes.empty()) {
    Report("vgapoly: screenshot not saved: the PNG could not be encoded");
    return;
  }
  // O_EXCL makes taking a name and creating the file one step, so two
  // screenshots at once (or another program) never share or overwrite one.
  for (int number = 1; number <= MAX_SCREENSHOTS; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "vgapoly-%04d.png", number);
    bool exists = false;
    const std::string error = WriteFileBytes(name, bytes, FileMode::CREATE_NEW, &exists);
    if (exists) continue;
    if (error.empty()) {
      Report(std::string("vgapoly: screenshot saved to ") + name);
    } else {
      Report(std::string("vgapoly: screenshot not saved to ") + name + ": " + error);
    }
    return;
  }
  Report("vgapoly: screenshot not saved: vgapoly-0001.png to vgapoly-" + std::to_string(MAX_SCREENSHOTS) +
         ".png all exist");
}

}  // namespace frontend
