/*
 * Decodes a PNG held in memory through libpng, keeping its samples as stored: no transforms are
 * requested, so palette indices stay indices and the palette is returned beside them. libpng pulls
 * its input through a callback that walks the span, and a failure jumps back into DecodePng, which
 * returns with the error text set. An empty error therefore means the image was read to its end.
 */
#include "tests/frontend/png_decode.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace testing_png {
namespace {

struct Source {
  std::span<const std::uint8_t> bytes;
  std::size_t offset = 0;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  // The offset never passes the size, so the subtraction cannot wrap.
  if (source->bytes.size() - source->offset < length) png_error(png, "truncated");
  std::memcpy(out, source->bytes.data() + source->offset, length);
  source->offset += length;
}

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  auto* text = static_cast<std::string*>(png_get_error_ptr(png));
  *text = message;
  // libpng requires that an error handler not return; this lands in the setjmp branch of
  // DecodePng.
  png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

}  // namespace

Decoded DecodePng(std::span<const std::uint8_t> bytes) {
  Decoded result;
  Source source{bytes};
  std::vector<png_bytep> rows;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &result.error, OnError, OnWarning);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (result.error.empty()) result.error = "libpng failed";
    return result;
  }
  png_set_read_fn(png, &source, ReadBytes);
  png_read_info(png, info);
  result.width = png_get_image_width(png, info);
  result.height = png_get_image_height(png, info);
  result.bit_depth = png_get_bit_depth(png, info);
  result.colour_type = png_get_color_type(png, info);
  png_colorp palette = nullptr;
  int entries = 0;
  if (png_get_PLTE(png, info, &palette, &entries) == PNG_INFO_PLTE) {
    for (int i = 0; i < entries; ++i) {
      result.palette.insert(result.palette.end(), {palette[i].red, palette[i].green, palette[i].blue});
    }
  }
  // Bytes per row as packed in the file: 320 pixels take 320 bytes at 8-bit indexed, 160 at 4-bit.
  const std::size_t stride = png_get_rowbytes(png, info);
  result.pixels.resize(stride * result.height);
  rows.resize(result.height);
  for (std::uint32_t y = 0; y < result.height; ++y) rows[y] = result.pixels.data() + y * stride;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return result;
}

// A file that cannot be opened gives an empty vector, which DecodePng then reports as truncated.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testing_png
