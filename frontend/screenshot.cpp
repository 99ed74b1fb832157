#include "frontend/screenshot.h"

#include <cstdio>
#include <string>
#include <vector>

#include "frontend/file_write.h"
#include "frontend/png.h"
#include "frontend/reports.h"

namespace frontend {

namespace {
constexpr int MAX_SCREENSHOTS = 9999;  // NAME-0001.png .. NAME-9999.png
}  // namespace

void SaveScreenshot(const pc::ScreenState& screen) {
  const std::vector<std::uint8_t> bytes = EncodePng(screen);
  if (bytes.empty()) {
    Report("screenshot not saved: the PNG could not be encoded");
    return;
  }
  // The command's name names its screenshots: vgapoly-0001.png, vgapoly-toolkit-0001.png.
  const std::string prefix = CommandName() + "-";
  // O_EXCL makes taking a name and creating the file one step, so two
  // screenshots at once (or another program) never share or overwrite one.
  for (int number = 1; number <= MAX_SCREENSHOTS; ++number) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", number);
    const std::string name = prefix + digits + ".png";
    bool exists = false;
    const std::string error = WriteFileBytes(name, bytes, FileMode::CREATE_NEW, &exists);
    if (exists) continue;
    if (error.empty()) {
      Report("screenshot saved to " + name);
    } else {
      Report("screenshot not saved to " + name + ": " + error);
    }
    return;
  }
  Report("screenshot not saved: " + prefix + "0001.png to " + prefix + std::to_string(MAX_SCREENSHOTS) +
         ".png all exist");
}

}  // namespace frontend
