#pragma once
// The screen as a PNG, encoded to bytes in memory; where the bytes go is the
// caller's business (WritePngFile below, or a test that decodes them back).
//   mode 13h:  320 x 200, 8-bit paletted: the frame's bytes as they are, and
//              the DAC's 256 entries, each component through pc::DacTo8Bit.
//   text mode: 640 x 400, 8-bit paletted with the 16 text colours: the cells
//              drawn with the 8 x 16 font, the cursor left out.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pc/screen_state.h"

namespace frontend {

// The PNG file's bytes, or an empty vector if libpng failed.
std::vector<std::uint8_t> EncodePng(const pc::ScreenState& screen);

enum class FileMode {
  CREATE_NEW,  // fail with EEXIST rather than touch a file that is there
  REPLACE,     // create, or truncate what is there
};

// Writes `bytes` to `path`. Returns an empty string on success, else the
// reason (strerror's words); a file left half-written is removed.
// `exists` is set when CREATE_NEW found the name taken.
std::string WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes,
                           FileMode mode, bool* exists = nullptr);

}  // namespace frontend
