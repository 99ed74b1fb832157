#pragma once
// What the window shows, drawn with SDL's renderer: the screen the window
// shows now in a texture of its own (the 320 x 200 frame, or the 640 x 400
// text screen), placed in its 4:3 box (picture_box.h) on black, every pixel
// the same size. Everything here runs on the window's thread.

#include <cstdint>
#include <string>
#include <vector>

#include "pc/screen_state.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace frontend {

class WindowPicture {
 public:
  WindowPicture() = default;
  WindowPicture(const WindowPicture&) = delete;
  WindowPicture& operator=(const WindowPicture&) = delete;
  ~WindowPicture() { Close(); }

  // Makes the renderer and the textures for `window`; empty, or why it cannot.
  std::string Open(SDL_Window* window);
  // Lets go of the renderer and the textures; safe to call twice.
  void Close();

  // Makes `screen` the picture: its pixels into their texture, the palette
  // expanded once; in text mode with the cursor when `cursor_on`.
  void Upload(const pc::ScreenState& screen, bool cursor_on);
  // Clears the window to black and draws the picture in its box (nothing
  // before the first Upload), then shows it.
  void Render();

 private:
  SDL_Texture* Sharpened(SDL_Texture* picture, int box_width, int box_height);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_texture_ = nullptr;
  SDL_Texture* text_texture_ = nullptr;
  SDL_Texture* scaled_texture_ = nullptr;  // the whole-number blow-up that Sharpened filters, bounded
  int scaled_width_ = 0;
  int scaled_height_ = 0;
  bool uploaded_ = false;
  std::uint8_t mode_ = pc::MODE_TEXT;  // of the picture uploaded last
  std::vector<std::uint8_t> text_pixels_;
};

}  // namespace frontend
