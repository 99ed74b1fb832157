// picture_match: whether a screenshot of a real terminal or desktop shows a
// captured mode-13h frame as it is, for the end-to-end scripts.
//   picture_match [--any] SHOT FRAME.png
// SHOT is a window dump from xwd (ZPixmap, 24 or 32 bits) or an RGB(A) PNG,
// with the picture on a black background; FRAME.png is the capture of the
// same screen (320 x 200, paletted). The picture is found as the box of the
// shot's rows and columns that are not black, matched to the same box in
// the frame; with --any, a row or column with one pixel lit counts, for a
// frame that is black but for a line of text. One line says what was found:
//   box X Y W H shape R compared N close F
// R is the width over the height the whole frame takes in the shot (4:3 on a
// VGA monitor: 1.333); F is the share of the compared pixels, those inside
// flat areas of the frame, whose colour is within a few steps of the frame's.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/frontend/png_decode.h"

namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  const Rgb& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "picture_match: %s\n", what.c_str());
  std::exit(2);
}

std::uint32_t Word(const std::vector<std::uint8_t>& data, std::size_t at, bool msb_first) {
  const std::uint8_t* p = data.data() + at;
  return msb_first ? (std::uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3])
                   : (std::uint32_t{p[3]} << 24 | p[2] << 16 | p[1] << 8 | p[0]);
}

// The X Window Dump: 25 32-bit header fields in the dumping client's byte
// order, the window's name, the colour map, then the rows of pixels.
Picture ReadXwd(const std::vector<std::uint8_t>& data) {
  if (data.size() < 100) Fail("not a window dump");
  const bool msb = Word(data, 4, true) == 7;  // the file version is 7
  const auto field = [&](int i) { return Word(data, i * 4u, msb); };
  const std::uint32_t header_size = field(0), width = field(4), height = field(5);
  const std::uint32_t byte_order = field(7), bits_per_pixel = field(11), bytes_per_line = field(12);
  if (field(1) != 7 || field(2) != 2 || (bits_per_pixel != 32 && bits_per_pixel != 24)) {
    Fail("not a 24- or 32-bit ZPixmap window dump");
  }
  const std::size_t pixels_at = header_size + field(19) * 12u;
  if (data.size() < pixels_at + std::size_t{bytes_per_line} * height) Fail("truncated window dump");
  Picture picture{static_cast<int>(width), static_cast<int>(height), {}};
  const std::uint32_t bytes_per_pixel = bits_per_pixel / 8;
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* row = data.data() + pixels_at + std::size_t{y} * bytes_per_line;
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint8_t* p = row + x * bytes_per_pixel;
      // Blue in the lowest byte of the pixel value, whichever end comes first.
      picture.pixels.push_back(byte_order == 0
                                   ? Rgb{p[2], p[1], p[0]}
                                   : Rgb{p[bytes_per_pixel - 3], p[bytes_per_pixel - 2], p[bytes_per_pixel - 1]});
    }
  }
  return picture;
}

Picture ReadPng(const std::vector<std::uint8_t>& bytes) {
  const auto png = testing_png::DecodePng(bytes);
  if (!png.error.empty()) Fail(png.error);
  if (png.bit_depth != 8) Fail("not an 8-bit PNG");
  Picture picture{static_cast<int>(png.width), static_cast<int>(png.height), {}};
  const std::size_t count = std::size_t{png.width} * png.height;
  for (std::size_t i = 0; i < count; ++i) {
    if (png.colour_type == 3) {  // paletted
      const std::size_t at = png.pixels[i] * 3u;
      if (at + 2 >= png.palette.size()) Fail("a pixel outside the palette");
      picture.pixels.push_back({png.palette[at], png.palette[at + 1], png.palette[at + 2]});
    } else if (png.colour_type == 2 || png.colour_type == 6) {  // RGB, RGBA
      const std::size_t channels = png.colour_type == 2 ? 3 : 4;
      const std::uint8_t* p = &png.pixels[i * channels];
      picture.pixels.push_back({p[0], p[1], p[2]});
    } else {
      Fail("a PNG neither paletted nor RGB");
    }
  }
  return picture;
}

Picture Read(const char* path) {
  const std::vector<std::uint8_t> bytes = testing_png::ReadFile(path);
  if (bytes.empty()) Fail(std::string("cannot read ") + path);
  const bool png = bytes.size() > 8 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
  return png ? ReadPng(bytes) : ReadXwd(bytes);
}

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

bool Black(const Rgb& c) { return c.r < 16 && c.g < 16 && c.b < 16; }

// The box of the rows and columns that are lit for a sixteenth of their
// length at least: a picture is lit across, a mouse pointer is a speck. With
// `any`, for one pixel.
Box LitBox(const Picture& picture, bool any) {
  std::vector<int> in_row(picture.height), in_column(picture.width);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (Black(picture.At(x, y))) continue;
      ++in_row[y];
      ++in_column[x];
    }
  }
  const auto lit = [any](const std::vector<int>& counts, int length) {
    int first = -1, last = -1;
    for (int i = 0; i < static_cast<int>(counts.size()); ++i) {
      if (counts[i] == 0 || (!any && counts[i] * 16 < length)) continue;
      if (first < 0) first = i;
      last = i;
    }
    return std::pair{first, last};
  };
  const auto [top, bottom] = lit(in_row, picture.width);
  const auto [left, right] = lit(in_column, picture.height);
  if (top < 0 || left < 0) Fail("nothing lit");
  return {left, top, right - left + 1, bottom - top + 1};
}

bool Same(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Whether the frame is one colour for two pixels around (x, y): a scaled
// picture blends the colours at an edge, and may place it a pixel away.
constexpr int FLAT_REACH = 2;
bool Flat(const Picture& frame, int x, int y) {
  if (x < FLAT_REACH || y < FLAT_REACH || x >= frame.width - FLAT_REACH || y >= frame.height - FLAT_REACH) {
    return false;
  }
  for (int dy = -FLAT_REACH; dy <= FLAT_REACH; ++dy) {
    for (int dx = -FLAT_REACH; dx <= FLAT_REACH; ++dx) {
      if (!Same(frame.At(x + dx, y + dy), frame.At(x, y))) return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool any = argc == 4 && std::string(argv[1]) == "--any";
  if (argc != 3 && !any) {
    std::fprintf(stderr, "usage: picture_match [--any] SHOT FRAME.png\n");
    return 2;
  }
  const Picture shot = Read(argv[argc - 2]);
  const Picture frame = Read(argv[argc - 1]);
  const Box shown = LitBox(shot, any);
  const Box drawn = LitBox(frame, any);
  // How large the whole frame is in the shot, from the lit parts of each.
  const double scale_x = double(shown.w) / drawn.w;
  const double scale_y = double(shown.h) / drawn.h;
  const double shape = (scale_x * frame.width) / (scale_y * frame.height);

  long compared = 0, close = 0;
  for (int y = shown.y; y < shown.y + shown.h; ++y) {
    for (int x = shown.x; x < shown.x + shown.w; ++x) {
      const int fx = drawn.x + static_cast<int>((x - shown.x + 0.5) / scale_x);
      const int fy = drawn.y + static_cast<int>((y - shown.y + 0.5) / scale_y);
      if (!Flat(frame, fx, fy)) continue;
      const Rgb& want = frame.At(fx, fy);
      const Rgb& got = shot.At(x, y);
      ++compared;
      const int off = std::max({std::abs(want.r - got.r), std::abs(want.g - got.g), std::abs(want.b - got.b)});
      if (off <= 12) ++close;
    }
  }
  std::printf("box %d %d %d %d shape %.3f compared %ld close %.3f\n", shown.x, shown.y, shown.w, shown.h, shape,
              compared, compared ? double(close) / compared : 0.0);
  return 0;
}
