// Allegro 4 on an 8-bit memory bitmap: no display, no driver beyond the
// library's system-less mode. Its header renames main and defines many
// short macros, so it stays in this file alone.

#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>

#include <cerrno>
#include <cstdlib>
#include <span>
#include <vector>

#include "bench/peers.h"

namespace bench {

namespace {

BITMAP* target = nullptr;
std::vector<int> points;  // six coordinates a triangle
std::vector<int> colours;

}  // namespace

bool AllegroPrepare(const Triangle* stream, std::size_t count) {
  if (target == nullptr) {
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) return false;
    target = create_bitmap_ex(8, 320, 200);
    if (target == nullptr) return false;
    clear_to_color(target, 0);
  }
  points.clear();
  colours.clear();
  for (const Triangle& t : std::span(stream, count)) {
    for (const Vertex& c : t.corner) {
      points.push_back(c.x);
      points.push_back(c.y);
    }
    colours.push_back(t.colour);
  }
  return true;
}

void AllegroPolygonPass() {
  const int* p = points.data();
  for (std::size_t i = 0; i < colours.size(); ++i, p += 6) polygon(target, 3, p, colours[i]);
}

void AllegroTrianglePass() {
  const int* p = points.data();
  for (std::size_t i = 0; i < colours.size(); ++i, p += 6)
    triangle(target, p[0], p[1], p[2], p[3], p[4], p[5], colours[i]);
}

}  // namespace bench
