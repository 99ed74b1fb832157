#include "frontend/window/window_picture.h"

#include <SDL.h>

#include <array>

#include "frontend/io/colours.h"
#include "frontend/io/picture_box.h"
#include "frontend/io/text_image.h"

namespace frontend {

namespace {

// The largest blow-up Sharpened makes: eight times the frame each way, so
// 16 MB however large the window. A box larger than this has picture
// pixels more than eight screen pixels across, and nearest-neighbour
// scaling alone makes them at most one screen pixel unequal.
constexpr int MAX_SHARPENED_WIDTH = 8 * pc::FRAME_WIDTH;
constexpr int MAX_SHARPENED_HEIGHT = 8 * pc::FRAME_HEIGHT;

// A colour as SDL_PIXELFORMAT_ARGB8888 holds it.
Uint32 Argb(const Rgb& colour) {
  return 0xFF000000u | Uint32{colour.red} << 16 | Uint32{colour.green} << 8 | colour.blue;
}

// `indexes` (width x height palette indexes, row-major) into `texture`, each through `colours`.
template <std::size_t COLOURS>
void Fill(SDL_Texture* texture, const std::uint8_t* indexes, int width, int height,
          const std::array<Rgb, COLOURS>& colours) {
  std::array<Uint32, COLOURS> argb;
  for (std::size_t i = 0; i < COLOURS; ++i) argb[i] = Argb(colours[i]);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
    const std::uint8_t* source = indexes + y * width;
    for (int x = 0; x < width; ++x) row[x] = argb[source[x] % COLOURS];
  }
  SDL_UnlockTexture(texture);
}

}  // namespace

std::string WindowPicture::Open(SDL_Window* window) {
  renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) return std::string("cannot draw in the window: ") + SDL_GetError();
  frame_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pc::FRAME_WIDTH,
                                     pc::FRAME_HEIGHT);
  text_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, TEXT_IMAGE_WIDTH,
                                    TEXT_IMAGE_HEIGHT);
  if (frame_texture_ == nullptr || text_texture_ == nullptr) {
    return std::string("cannot make the window's picture: ") + SDL_GetError();
  }
  text_pixels_.resize(TEXT_IMAGE_PIXELS);
  return {};
}

void WindowPicture::Close() {
  if (scaled_texture_) SDL_DestroyTexture(scaled_texture_);
  if (text_texture_) SDL_DestroyTexture(text_texture_);
  if (frame_texture_) SDL_DestroyTexture(frame_texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  scaled_texture_ = text_texture_ = frame_texture_ = nullptr;
  renderer_ = nullptr;
}

void WindowPicture::Upload(const pc::ScreenState& screen, bool cursor_on) {
  uploaded_ = true;
  mode_ = screen.mode;
  if (screen.mode == pc::MODE_13H) {
    Fill(frame_texture_, screen.frame.data(), pc::FRAME_WIDTH, pc::FRAME_HEIGHT, ExpandPalette(screen.dac));
    return;
  }
  DrawTextImage(screen, text_pixels_);
  if (cursor_on) DrawTextCursor(screen, text_pixels_);
  Fill(text_texture_, text_pixels_.data(), TEXT_IMAGE_WIDTH, TEXT_IMAGE_HEIGHT, TEXT_PALETTE);
}

void WindowPicture::Render() {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (uploaded_) {
    const Box box = PictureBox(width, height);
    const SDL_Rect target{box.x, box.y, box.width, box.height};
    SDL_Texture* picture = mode_ == pc::MODE_13H ? frame_texture_ : text_texture_;
    SDL_RenderCopy(renderer_, Sharpened(picture, box.width, box.height), nullptr, &target);
  }
  SDL_RenderPresent(renderer_);
}

// The 4:3 box is never a whole multiple of the picture in both directions
// (200 rows into 240 steps), and nearest-neighbour alone would make some
// rows a pixel taller than others. So the picture is first blown up by
// whole numbers to just above the box, sharp, and only that last fraction
// is filtered: every pixel keeps the same size, with at most a one-pixel
// blend along its edges.
SDL_Texture* WindowPicture::Sharpened(SDL_Texture* picture, int box_width, int box_height) {
  int width = 0, height = 0;
  if (SDL_QueryTexture(picture, nullptr, nullptr, &width, &height) != 0) return picture;
  const int x_scale = (box_width + width - 1) / width;
  const int y_scale = (box_height + height - 1) / height;
  if (box_width % width == 0 && box_height % height == 0) return picture;
  if (!SDL_RenderTargetSupported(renderer_)) return picture;
  const int scaled_width = width * x_scale, scaled_height = height * y_scale;
  if (scaled_width > MAX_SHARPENED_WIDTH || scaled_height > MAX_SHARPENED_HEIGHT) return picture;
  if (scaled_texture_ == nullptr || scaled_width_ != scaled_width || scaled_height_ != scaled_height) {
    if (scaled_texture_) SDL_DestroyTexture(scaled_texture_);
    scaled_texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, scaled_width, scaled_height);
    if (scaled_texture_ == nullptr) return picture;
    SDL_SetTextureScaleMode(scaled_texture_, SDL_ScaleModeLinear);
    scaled_width_ = scaled_width;
    scaled_height_ = scaled_height;
  }
  if (SDL_SetRenderTarget(renderer_, scaled_texture_) != 0) return picture;
  SDL_RenderCopy(renderer_, picture, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  return scaled_texture_;
}

}  // namespace frontend
