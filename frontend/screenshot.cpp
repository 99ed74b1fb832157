#include "frontend/screenshot.h"

#include <cstdio>
#include <string>

#include "frontend/png.h"

namespace frontend {

namespace {
constexpr int MAX_SCREENSHOTS = 9999;  // vgapoly-0001.png .. vgapoly-9999.png
}

void SaveScreenshot(const pc::ScreenState& screen) {
  const std::vector<std::uint8_t> bytes = EncodePng(screen);
  if (bytes.empty()) {
    std::fprintf(stderr, "vgapoly: screenshot not saved: the PNG could not be encoded\n");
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
      std::fprintf(stderr, "vgapoly: screenshot saved to %s\n", name);
    } else {
      std::fprintf(stderr, "vgapoly: screenshot not saved to %s: %s\n", name, error.c_str());
    }
    return;
  }
  std::fprintf(stderr, "vgapoly: screenshot not saved: vgapoly-0001.png to vgapoly-%04d.png all exist\n",
               MAX_SCREENSHOTS);
}

}  // namespace frontend
