// SDL2_gfx through SDL's software renderer onto a surface in memory: no
// window and no video driver. The surface is ARGB8888, the format the
// software renderer draws fastest; an 8-bit surface would make SDL search
// the palette for every colour it is given.

#include <SDL.h>
#include <SDL2_gfxPrimitives.h>

#include <array>
#include <span>
#include <vector>

#include "bench/peers.h"
#include "pc/default_palette.h"
#include "pc/screen_state.h"

namespace bench {

namespace {

SDL_Surface* surface = nullptr;
SDL_Renderer* renderer = nullptr;
std::vector<Sint16> xs, ys;  // three of each a triangle
std::vector<std::array<Uint8, 3>> colours;

}  // namespace

bool SdlGfxPrepare(const Triangle* stream, std::size_t count) {
  if (renderer == nullptr) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return false;
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) return false;
  }
  xs.clear();
  ys.clear();
  colours.clear();
  for (const Triangle& t : std::span(stream, count)) {
    for (const Vertex& c : t.corner) {
      xs.push_back(c.x);
      ys.push_back(c.y);
    }
    const std::uint8_t* dac = pc::DEFAULT_DAC + 3 * t.colour;
    colours.push_back({pc::DacTo8Bit(dac[0]), pc::DacTo8Bit(dac[1]), pc::DacTo8Bit(dac[2])});
  }
  return true;
}

void SdlGfxPass() {
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const auto& c = colours[i];
    filledPolygonRGBA(renderer, &xs[3 * i], &ys[3 * i], 3, c[0], c[1], c[2], 255);
  }
  SDL_RenderFlush(renderer);
}

}  // namespace bench
