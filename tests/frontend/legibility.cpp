#include "tests/frontend/legibility.h"

#include <chafa.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/io/colours.h"
#include "frontend/terminal/terminal_picture.h"
#include "pc/font.h"

namespace frontend {

namespace {

constexpr int CELL = 8;  // of the BIOS's text in mode 13h, and of chafa's symbols
constexpr int TEXT_COLUMNS = pc::FRAME_WIDTH / CELL;
constexpr int TEXT_ROWS = pc::FRAME_HEIGHT / CELL;
// Each frame pixel is read back from this many samples of the rebuilt picture, each way.
constexpr int SAMPLES = 4;

using Shape = std::array<std::uint8_t, CELL>;  // a row a byte, the leftmost pixel the top bit

struct Colour {
  double red = 0, green = 0, blue = 0;
};

Colour Unpack(gint packed) {
  return {double((packed >> 16) & 0xFF), double((packed >> 8) & 0xFF), double(packed & 0xFF)};
}

// The block symbols the terminal draws with (CHAFA_SYMBOL_TAG_BLOCK and the
// space), as the 8 x 8 shapes chafa works them out in.
Shape SymbolShape(gunichar symbol) {
  Shape shape{};
  const auto rows = [&shape](int from, int to) {
    for (int y = from; y < to; ++y) shape[y] = 0xFF;
  };
  const auto columns = [&shape](int from, int to, int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
      for (int x = from; x < to; ++x) shape[y] |= std::uint8_t(0x80 >> x);
    }
  };
  const auto quadrants = [&columns](bool upper_left, bool upper_right, bool lower_left, bool lower_right) {
    if (upper_left) columns(0, 4, 0, 4);
    if (upper_right) columns(4, 8, 0, 4);
    if (lower_left) columns(0, 4, 4, 8);
    if (lower_right) columns(4, 8, 4, 8);
  };
  if (symbol == ' ') return shape;
  if (symbol == 0x2580) rows(0, 4);                                                      // upper half
  if (symbol >= 0x2581 && symbol <= 0x2588) rows(8 - int(symbol - 0x2580), 8);           // lower eighths
  if (symbol >= 0x2589 && symbol <= 0x258F) columns(0, 8 - int(symbol - 0x2588), 0, 8);  // left eighths
  if (symbol == 0x2590) columns(4, 8, 0, 8);                                             // right half
  if (symbol == 0x2594) rows(0, 1);                                                      // upper eighth
  if (symbol == 0x2595) columns(7, 8, 0, 8);                                             // right eighth
  switch (symbol) {
    case 0x2596: quadrants(false, false, true, false); break;
    case 0x2597: quadrants(false, false, false, true); break;
    case 0x2598: quadrants(true, false, false, false); break;
    case 0x2599: quadrants(true, false, true, true); break;
    case 0x259A: quadrants(true, false, false, true); break;
    case 0x259B: quadrants(true, true, true, false); break;
    case 0x259C: quadrants(true, true, false, true); break;
    case 0x259D: quadrants(false, true, false, false); break;
    case 0x259E: quadrants(false, true, true, false); break;
    case 0x259F: quadrants(false, true, true, true); break;
    default: break;
  }
  return shape;
}

bool Set(const Shape& shape, int x, int y) { return (shape[y] >> (CELL - 1 - x)) & 1; }

// The glyph the text cell (column, row) holds, in which two colours: false
// when it holds none (one colour, more than two, or a pattern no glyph has).
bool TextCell(const pc::ScreenState& screen, int column, int row, Shape& glyph, std::uint8_t& ink,
              std::uint8_t& paper) {
  std::uint8_t seen[2] = {};
  int kinds = 0;
  for (int y = 0; y < CELL; ++y) {
    for (int x = 0; x < CELL; ++x) {
      const std::uint8_t index = screen.frame[(row * CELL + y) * pc::FRAME_WIDTH + column * CELL + x];
      if (kinds > 0 && index == seen[0]) continue;
      if (kinds > 1 && index == seen[1]) continue;
      if (kinds == 2) return false;
      seen[kinds++] = index;
    }
  }
  if (kinds < 2) return false;
  for (const int try_ink : {0, 1}) {
    Shape shape{};
    for (int y = 0; y < CELL; ++y) {
      for (int x = 0; x < CELL; ++x) {
        const std::uint8_t index = screen.frame[(row * CELL + y) * pc::FRAME_WIDTH + column * CELL + x];
        if (index == seen[try_ink]) shape[y] |= std::uint8_t(0x80 >> x);
      }
    }
    for (int code = '!'; code <= '~'; ++code) {
      if (std::equal(shape.begin(), shape.end(), pc::FONT_8X8[code])) {
        glyph = shape;
        ink = seen[try_ink];
        paper = seen[1 - try_ink];
        return true;
      }
    }
  }
  return false;
}

// One screen, drawn on `picture`'s canvas and read back, into `result`.
void ReadBackOne(TerminalPicture& picture, const pc::ScreenState& screen, TextReadBack& result) {
  std::string out;
  picture.Picture(screen, out);

  // The picture rebuilt from the canvas, 8 x 8 pixels a cell.
  const int width = picture.canvas_columns * CELL;
  const int height = picture.canvas_rows * CELL;
  std::vector<Colour> rebuilt(std::size_t(width) * height);
  for (int row = 0; row < picture.canvas_rows; ++row) {
    for (int column = 0; column < picture.canvas_columns; ++column) {
      const Shape shape = SymbolShape(chafa_canvas_get_char_at(picture.canvas, column, row));
      gint fg = 0, bg = 0;
      chafa_canvas_get_colors_at(picture.canvas, column, row, &fg, &bg);
      for (int y = 0; y < CELL; ++y) {
        for (int x = 0; x < CELL; ++x) {
          rebuilt[std::size_t(row * CELL + y) * width + column * CELL + x] = Unpack(Set(shape, x, y) ? fg : bg);
        }
      }
    }
  }

  const std::array<Rgb, 256> palette = ExpandPalette(screen.dac);
  const auto colour_of = [&palette](std::uint8_t index) {
    return Colour{double(palette[index].red), double(palette[index].green), double(palette[index].blue)};
  };
  for (int row = 0; row < TEXT_ROWS; ++row) {
    for (int column = 0; column < TEXT_COLUMNS; ++column) {
      Shape glyph;
      std::uint8_t ink_index = 0, paper_index = 0;
      if (!TextCell(screen, column, row, glyph, ink_index, paper_index)) continue;
      ++result.cells;
      const Colour ink = colour_of(ink_index), paper = colour_of(paper_index);
      const double span = (ink.red - paper.red) * (ink.red - paper.red) +
                          (ink.green - paper.green) * (ink.green - paper.green) +
                          (ink.blue - paper.blue) * (ink.blue - paper.blue);
      // Each pixel of the cell as it reads back: 0 its background, 1 the text's colour.
      double inked[CELL][CELL];
      for (int y = 0; y < CELL; ++y) {
        for (int x = 0; x < CELL; ++x) {
          Colour sum;
          for (int sy = 0; sy < SAMPLES; ++sy) {
            for (int sx = 0; sx < SAMPLES; ++sx) {
              const double fx = column * CELL + x + (sx + 0.5) / SAMPLES;
              const double fy = row * CELL + y + (sy + 0.5) / SAMPLES;
              const int rx = std::min(width - 1, int(fx * width / pc::FRAME_WIDTH));
              const int ry = std::min(height - 1, int(fy * height / pc::FRAME_HEIGHT));
              const Colour& c = rebuilt[std::size_t(ry) * width + rx];
              sum.red += c.red;
              sum.green += c.green;
              sum.blue += c.blue;
            }
          }
          const double n = SAMPLES * SAMPLES;
          const double along = (sum.red / n - paper.red) * (ink.red - paper.red) +
                               (sum.green / n - paper.green) * (ink.green - paper.green) +
                               (sum.blue / n - paper.blue) * (ink.blue - paper.blue);
          inked[y][x] = std::clamp(along / span, 0.0, 1.0);
        }
      }
      // The nearest glyph of the printable ones.
      double best = 1e300;
      Shape nearest{};
      for (int code = '!'; code <= '~'; ++code) {
        double distance = 0;
        for (int y = 0; y < CELL; ++y) {
          for (int x = 0; x < CELL; ++x) {
            const double d = inked[y][x] - ((pc::FONT_8X8[code][y] >> (CELL - 1 - x)) & 1);
            distance += d * d;
          }
        }
        if (distance < best) {
          best = distance;
          std::copy(pc::FONT_8X8[code], pc::FONT_8X8[code] + CELL, nearest.begin());
        }
      }
      if (nearest == glyph) ++result.read;
    }
  }
}

}  // namespace

TextReadBack ReadBack(const std::vector<pc::ScreenState>& screens, const TermSize& size) {
  TerminalPicture picture;
  picture.pixel_mode = CHAFA_PIXEL_MODE_SYMBOLS;
  picture.canvas_mode = CHAFA_CANVAS_MODE_TRUECOLOR;
  picture.Fit(size);
  TextReadBack result;
  for (const pc::ScreenState& screen : screens) ReadBackOne(picture, screen, result);
  return result;
}

}  // namespace frontend
