/*
 * Turns a screen into PNG bytes in memory through libpng. EncodePng picks the pixels and palette
 * for the mode, Encode drives libpng over them, and AppendBytes collects what libpng emits in
 * EncodePng's vector. Errors raised inside libpng come back to Encode by longjmp, while C++
 * exceptions are caught in EncodePng; either way the result is an empty vector.
 */
#include "frontend/io/png.h"

#include <png.h>

#include <span>

#include "frontend/io/colours.h"
#include "frontend/io/text_image.h"

namespace frontend {
namespace {

struct Image {
  int width = 0;
  int height = 0;
  // Borrowed, not owned: the screen's frame or EncodePng's text_pixels, which must outlive the
  // call to Encode.
  const std::uint8_t* pixels = nullptr;  // width * height palette indexes
  std::vector<png_color> palette;
};

std::vector<png_color> PngPalette(std::span<const Rgb> colours) {
  std::vector<png_color> palette;
  for (const Rgb& colour : colours) palette.push_back({colour.red, colour.green, colour.blue});
  return palette;
}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  bool failed = false;
  try {
    out->insert(out->end(), data, data + length);
  } catch (...) {
    failed = true;  // nothing may unwind through libpng's C frames
  }
  // Raised only once the catch block has ended: png_error does not return but jumps through
  // OnError, and a jump out of the handler would skip the release of the caught exception.
  if (failed) png_error(png, "out of memory");
}

void NoFlush(png_structp) {}

// libpng's own handlers print to stderr; the caller reports failures itself.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// Everything with a destructor is built before setjmp, and nothing that
// lives across it changes afterwards, so the longjmp back skips no cleanup.
bool Encode(const Image& image, std::vector<std::uint8_t>& out) {
  std::vector<png_const_bytep> rows(image.height);
  for (int y = 0; y < image.height; ++y) rows[y] = image.pixels + y * image.width;

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // A libpng error lands here with a nonzero value. Bytes already appended to `out` stay there, so
  // EncodePng clears it on false.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, image.palette.data(), static_cast<int>(image.palette.size()));
  png_write_info(png, info);
  png_write_rows(png, const_cast<png_bytepp>(rows.data()), image.height);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const pc::ScreenState& screen) {
  std::vector<std::uint8_t> out;
  try {
    Image image;
    // Declared outside the else branch because image.pixels points into it until Encode returns.
    std::vector<std::uint8_t> text_pixels;
    if (screen.mode == pc::MODE_13H) {
      image.width = pc::FRAME_WIDTH;
      image.height = pc::FRAME_HEIGHT;
      image.pixels = screen.frame.data();
      image.palette = PngPalette(ExpandPalette(screen.dac));
    } else {
      text_pixels.resize(TEXT_IMAGE_PIXELS);
      DrawTextImage(screen, text_pixels);
      image.width = TEXT_IMAGE_WIDTH;
      image.height = TEXT_IMAGE_HEIGHT;
      image.pixels = text_pixels.data();
      image.palette = PngPalette(TEXT_PALETTE);
    }
    if (!Encode(image, out)) out.clear();
  } catch (...) {
    out.clear();
  }
  return out;
}

}  // namespace frontend
