/*
 * Lists the rival rasterisers whose macros the build defines, tying each one's prepare and pass
 * functions together by pointer; with neither macro the list is empty.
 */
#include "bench/peers.h"

namespace bench {

#ifdef VGAPOLY_BENCH_ALLEGRO
// Serves both Allegro entries below, so it is called twice for every stream.
bool AllegroPrepare(const Triangle* stream, std::size_t count);
void AllegroPolygonPass();
void AllegroTrianglePass();
#endif
#ifdef VGAPOLY_BENCH_SDL_GFX
// Some 20 microseconds a polygon: the whole stream would take 20 seconds a pass.
inline constexpr std::size_t SDL_GFX_TRIANGLES = 100'000;
bool SdlGfxPrepare(const Triangle* stream, std::size_t count);
void SdlGfxPass();
#endif

// Built anew on each call; names must stay distinct, since a peer that fails to start is dropped
// by name.
std::vector<Peer> Peers() {
  std::vector<Peer> peers;
#ifdef VGAPOLY_BENCH_ALLEGRO
  peers.push_back({"Allegro 4 polygon()", "Allegro/polygon", "8-bit 320 x 200 memory bitmap", STREAM_TRIANGLES,
                   AllegroPrepare, AllegroPolygonPass});
  peers.push_back({"Allegro 4 triangle()", "Allegro/triangle", "8-bit 320 x 200 memory bitmap", STREAM_TRIANGLES,
                   AllegroPrepare, AllegroTrianglePass});
#endif
#ifdef VGAPOLY_BENCH_SDL_GFX
  // The count works as a share: 100,000 of 1,000,000 is a tenth, so a 100,000-triangle stream
  // gives this peer 10,000.
  peers.push_back({"SDL2_gfx filledPolygonRGBA", "SDL2_gfx/filledPolygonRGBA",
                   "software renderer, 32-bit ARGB8888 320 x 200 surface", SDL_GFX_TRIANGLES, SdlGfxPrepare,
                   SdlGfxPass});
#endif
  return peers;
}

}  // namespace bench
