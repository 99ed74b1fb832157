#pragma once
// Reads a PNG back with libpng, for tests and the pngdump tool: the header,
// the palette and the pixels as stored (8-bit paletted images only expand
// nothing, so pixels are palette indexes there).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace testing_png {

struct Decoded {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int bit_depth = 0;
  int colour_type = -1;
  std::vector<std::uint8_t> palette;  // red, green, blue per entry
  std::vector<std::uint8_t> pixels;   // rows, each width * channels bytes
  std::string error;                  // set when decoding failed
};

Decoded DecodePng(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> ReadFile(const std::string& path);

}  // namespace testing_png
