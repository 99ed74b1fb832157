// pngdump: what the end-to-end scripts know of a picture.
//   pngdump FILE.png       one line: size, bit depth, colour type, and digests
//                          of the palette and of the pixels as RGB, so two
//                          pictures compare equal exactly when they look equal
//                          colour for colour.
//   pngdump --xwd FILE     a window dump from xwd (ZPixmap, 24/32 bits): the
//                          size, and the box around every pixel that is not black.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/frontend/png_decode.h"
#include "testutil/digest.h"

namespace {

std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) { return testutil::Fnv1a(bytes.data(), bytes.size()); }

int DumpPng(const char* path) {
  const auto decoded = testing_png::DecodePng(testing_png::ReadFile(path));
  if (!decoded.error.empty()) {
    std::fprintf(stderr, "pngdump: %s: %s\n", path, decoded.error.c_str());
    return 1;
  }
  // Each pixel's colour, so that a picture compares by what it shows.
  std::vector<std::uint8_t> rgb;
  if (decoded.colour_type == 3 && decoded.bit_depth == 8) {
    for (std::uint8_t index : decoded.pixels) {
      for (int c = 0; c < 3; ++c) {
        const std::size_t at = index * 3u + c;
        rgb.push_back(at < decoded.palette.size() ? decoded.palette[at] : 0);
      }
    }
  }
  std::printf("%ux%u depth %d type %d palette %zu %016llx pixels %016llx rgb %016llx\n", decoded.width, decoded.height,
              decoded.bit_depth, decoded.colour_type, decoded.palette.size() / 3,
              static_cast<unsigned long long>(Fnv1a(decoded.palette)),
              static_cast<unsigned long long>(Fnv1a(decoded.pixels)), static_cast<unsigned long long>(Fnv1a(rgb)));
  return 0;
}

std::uint32_t Field(const std::vector<std::uint8_t>& data, int index, bool msb_first) {
  const std::uint8_t* p = data.data() + index * 4;
  return msb_first ? (std::uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3])
                   : (std::uint32_t{p[3]} << 24 | p[2] << 16 | p[1] << 8 | p[0]);
}

// The X Window Dump header is 25 32-bit fields, in the byte order of the
// dumping client, then the window name, the colour map and the pixels.
int DumpXwd(const char* path) {
  const auto data = testing_png::ReadFile(path);
  if (data.size() < 100) {
    std::fprintf(stderr, "pngdump: %s: not a window dump\n", path);
    return 1;
  }
  const bool msb = Field(data, 1, true) == 7;  // file_version is 7
  const auto field = [&](int i) { return Field(data, i, msb); };
  const std::uint32_t header_size = field(0), format = field(2), width = field(4), height = field(5);
  const std::uint32_t byte_order = field(7), bits_per_pixel = field(11), bytes_per_line = field(12);
  const std::uint32_t colours = field(19);
  if (field(1) != 7 || format != 2 || (bits_per_pixel != 32 && bits_per_pixel != 24)) {
    std::fprintf(stderr, "pngdump: %s: unsupported window dump\n", path);
    return 1;
  }
  const std::size_t pixels_at = header_size + colours * 12u;
  if (data.size() < pixels_at + std::size_t{bytes_per_line} * height) {
    std::fprintf(stderr, "pngdump: %s: truncated window dump\n", path);
    return 1;
  }
  const std::uint32_t bytes_per_pixel = bits_per_pixel / 8;
  long left = width, top = height, right = -1, bottom = -1;
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* row = data.data() + pixels_at + std::size_t{y} * bytes_per_line;
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint8_t* p = row + x * bytes_per_pixel;
      // Ignore the padding byte of 32-bit pixels (its place depends on byte order).
      const bool lit = byte_order == 0 ? (p[0] | p[1] | p[2])
                                       : (p[bytes_per_pixel - 1] | p[bytes_per_pixel - 2] | p[bytes_per_pixel - 3]);
      if (!lit) continue;
      if (static_cast<long>(x) < left) left = x;
      if (static_cast<long>(x) > right) right = x;
      if (static_cast<long>(y) < top) top = y;
      if (static_cast<long>(y) > bottom) bottom = y;
    }
  }
  if (right < 0) {
    std::printf("%ux%u lit none\n", width, height);
  } else {
    std::printf("%ux%u lit %ld %ld %ld %ld\n", width, height, left, top, right - left + 1, bottom - top + 1);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2) return DumpPng(argv[1]);
  if (argc == 3 && std::strcmp(argv[1], "--xwd") == 0) return DumpXwd(argv[2]);
  std::fprintf(stderr, "usage: pngdump FILE.png | pngdump --xwd FILE\n");
  return 2;
}
