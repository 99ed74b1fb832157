/*
 * Runs the program from its opening text through a loop of random triangles to its closing text.
 * StepsMain makes each triangle and hands it to WalkPolygon, which turns keys into Advance and
 * Compare calls until the walk ends. The result travels back up: WALK_NEW brings another triangle,
 * WALK_QUIT the closing text.
 */
#include "steps/steps.h"

#include <cstdint>
#include <cstdio>

#include "pc/dos.h"
#include "screen/mode13h.h"
#include "steps/compare.h"
#include "steps/keys.h"
#include "steps/walk.h"

namespace {

void ShowOpening() {
  SetVideoMode(pc::MODE_TEXT);
  pc::Printf("vgapoly-steps: how vgapoly fills a polygon, one edge and one row at a time.\n\n");
  pc::Printf("The demo's first triangle from rand, shrunk onto a grid of %d x %d cells, is\n", GRID_COLUMNS, GRID_ROWS);
  pc::Printf("filled by the program's own routines. ScanEdge records each edge's crossing\n");
  pc::Printf("column on every row it covers in EdgeTable, as the row's first crossing or\n");
  pc::Printf("its second (- is EDGE_UNSET); then FastSpan draws each row's span. The quirks\n");
  pc::Printf("show where they happen: the top row of each edge is left to its neighbours,\n");
  pc::Printf("a row may have one crossing only, and FastSpan leaves out a span's last pixel.\n\n");
  pc::Printf("Keys: Space the next step, Enter this polygon to the end, N a new triangle,\n");
  pc::Printf("F FillPolygon and FillPolygonFast side by side, Escape the closing text.\n\n");
  pc::Printf("Press a key to begin.\n");
}

void ShowClosing(int walked) {
  SetVideoMode(pc::MODE_TEXT);
  pc::Printf("That was the fill, step by step, for %d polygon%s:\n\n", walked, walked == 1 ? "" : "s");
  pc::Printf("  FillPolygonFast  EdgeTable set to EDGE_UNSET, ScanEdge for each edge,\n");
  pc::Printf("                   then FastSpan for each row with a crossing\n");
  pc::Printf("  FillPolygon      the same, with DrawLine for the spans\n\n");
  pc::Printf("The demo itself is vgapoly.\n");
}

}  // namespace

WalkEnd WalkPolygon(const Vertex* v, int n, std::uint8_t colour, const char* name) {
  using namespace steps;
  Walk w;
  // The walk holds these pointers, not copies, so the corners and the name must outlive it.
  w.shape.v = v;
  w.shape.n = n;
  w.shape.colour = colour;
  w.shape.name = name;
  Begin(w);
  for (;;) {
    const int key = ReadKeyCode();
    if (key == KEY_ESCAPE) return WALK_QUIT;
    if (key == 'n' || key == 'N') return WALK_NEW;
    if (key == 'f' || key == 'F') {
      const int end = Compare(w);
      // BACK_TO_WALK is -1, which no WalkEnd has, so any other result can be cast.
      if (end != BACK_TO_WALK) return static_cast<WalkEnd>(end);
      continue;
    }
    // At the end, every other key ends the walk: that is its next step.
    if (w.done) return WALK_QUIT;
    if (key == KEY_ENTER) {
      // Advance still returns true for the step that sets w.done; the call after it ends the loop.
      while (Advance(w, false)) {
      }
    } else {
      Advance(w, key == KEY_SPACE);
    }
  }
}

void StepsMain() {
  ShowOpening();
  int walked = 0;
  if (steps::ReadKeyCode() != steps::KEY_ESCAPE) {
    SetVideoMode(pc::MODE_13H);
    for (;;) {
      // The demo's triangle: three corners, then the colour.
      Vertex corner[3];
      for (Vertex& c : corner) {
        const int x = pc::Rand() % 319;
        const int y = pc::Rand() % 199;
        // Scales 0..318 onto columns 0..25, rounding down: 159 gives 159 * 25 / 318 = 12. Rows go
        // from 0..198 to 0..19 likewise.
        c.x = static_cast<std::int16_t>(x * (GRID_COLUMNS - 1) / 318);
        c.y = static_cast<std::int16_t>(y * (GRID_ROWS - 1) / 198);
      }
      const auto colour = static_cast<std::uint8_t>(pc::Rand() % 256);
      char name[24];
      // Counted before the walk, so a triangle quit halfway is in the closing text's number too.
      std::snprintf(name, sizeof name, "triangle %d", ++walked);
      if (WalkPolygon(corner, 3, colour, name) == WALK_QUIT) break;
    }
  }
  ShowClosing(walked);
}
