/*
 * Encodes a screen as a paletted PNG in memory and, separately, writes bytes to a file. EncodePng
 * picks pixels and palette by mode and passes them to Encode, which drives libpng while
 * AppendBytes collects the output in a vector. Errors inside libpng come back by longjmp and
 * exceptions stop in EncodePng, so a caller sees either failure as an empty vector.
 */
#include "frontend/png.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frontend/text_image.h"

namespace frontend {
namespace {

// Borrows its pixels: the frame or text buffer behind them must outlive the Encode call.
struct Image {
  int width = 0;
  int height = 0;
  const std::uint8_t* pixels = nullptr;  // width * height palette indexes
  std::vector<png_color> palette;
};

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  bool failed = false;
  try {
    out->insert(out->end(), data, data + length);
  } catch (...) {
    failed = true;  // nothing may unwind through libpng's C frames
  }
  // Raised only after the catch block has ended, since png_error leaves by longjmp and would skip
  // the release of the caught exception.
  if (failed) png_error(png, "out of memory");
}

// Passed because libpng's default flush would treat the io pointer, here a vector, as a FILE.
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
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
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
    // Declared outside the branch so that image.pixels still points to live memory when Encode
    // runs.
    std::vector<std::uint8_t> text_pixels;
    if (screen.mode == pc::MODE_13H) {
      image.width = pc::FRAME_WIDTH;
      image.height = pc::FRAME_HEIGHT;
      image.pixels = screen.frame.data();
      image.palette.resize(256);
      // Each entry takes three DAC bytes: colour 5 is read from 15, 16 and 17.
      for (int i = 0; i < 256; ++i) {
        image.palette[i] = {pc::DacTo8Bit(screen.dac[i * 3]), pc::DacTo8Bit(screen.dac[i * 3 + 1]),
                            pc::DacTo8Bit(screen.dac[i * 3 + 2])};
      }
    } else {
      text_pixels.resize(TEXT_IMAGE_PIXELS);
      DrawTextImage(screen, text_pixels);
      image.width = TEXT_IMAGE_WIDTH;
      image.height = TEXT_IMAGE_HEIGHT;
      image.pixels = text_pixels.data();
      for (const auto& colour : TEXT_COLOURS) {
        image.palette.push_back(
            {pc::DacTo8Bit(colour[0]), pc::DacTo8Bit(colour[1]), pc::DacTo8Bit(colour[2])});
      }
    }
    // A failure partway can leave some bytes in out; clearing them keeps a cut-off PNG from
    // passing as a result.
    if (!Encode(image, out)) out.clear();
  } catch (...) {
    out.clear();
  }
  return out;
}

std::string WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes,
                           FileMode mode, bool* exists) {
  if (exists != nullptr) *exists = false;
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == FileMode::CREATE_NEW ? O_EXCL : O_TRUNC);
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    if (errno == EEXIST && exists != nullptr) *exists = true;
    return std::strerror(errno);
  }
  std::size_t done = 0;
  int error = 0;
  while (done < bytes.size()) {
    // write may take less than it is offered: with 600 of 1000 bytes taken, the next pass offers
    // the last 400.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // close can report a delayed write error, but an earlier error is the one kept. EINTR here does
  // not count as a failure.
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  // This covers REPLACE too, whose old contents were already gone at the truncating open.
  if (error != 0) {
    ::unlink(path.c_str());
    return std::strerror(error);
  }
  return {};
}

}  // namespace frontend
