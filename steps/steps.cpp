#include "steps/steps.h"

#include <cstdint>
#include <cstdio>

#include "pc/dos.h"
#include "screen/mode13h.h"
#include "steps/compare.h"
#include "steps/edit.h"
#include "steps/keys.h"
#include "steps/mouse.h"
#include "steps/view.h"
#include "steps/walk.h"

namespace {

void ShowOpening() {
  SetVideoMode(pc::MODE_TEXT);
  pc::Printf("vgapoly-steps: how vgapoly fills a polygon, one edge and one row at a time.\n\n");
  pc::Printf("The demo's first triangle from rand, shrunk onto a grid of %d x %d cells, is\n", GRID_COLUMNS, GRID_ROWS);
  pc::Printf("filled by the program's own routines. ScanEdge records each edge's crossing\n");
  pc::Printf("column on every row it covers in EdgeTable, as the row's first crossing or\n");
  pc::Printf("its second (- is EDGE_UNSET); then FastSpan draws each row's span. The quirks\n");
  pc::Printf("show where they happen: the top row of each edge is left to the others, so the\n");
  pc::Printf("polygon's top row has no crossing; a crossing on EDGE_UNSET's column, -32000,\n");
  pc::Printf("reads as none; and FastSpan leaves out a span's last pixel.\n\n");
  pc::Printf("Keys: Space the next step, Enter this polygon to the end, N a new triangle,\n");
  pc::Printf("E a polygon of your own (Space or a click puts a corner, up to %d; the arrows\n", MOST_CORNERS);
  pc::Printf("move the cursor, Backspace takes a corner back, Enter walks them), C the code\n");
  pc::Printf("of ScanEdge and FastSpan beside the walk and back, F FillPolygon and\n");
  pc::Printf("FillPolygonFast side by side, Escape the closing text.\n\n");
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

// The demo's next triangle from rand: three corners, then the colour, its
// corners shrunk onto the grid.
struct Triangle {
  Vertex corner[3];
  std::uint8_t colour;
  char name[24];
};

void NextTriangle(Triangle& t, int number) {
  for (Vertex& c : t.corner) {
    const int x = pc::Rand() % 319;
    const int y = pc::Rand() % 199;
    c.x = static_cast<std::int16_t>(x * (GRID_COLUMNS - 1) / 318);
    c.y = static_cast<std::int16_t>(y * (GRID_ROWS - 1) / 198);
  }
  t.colour = static_cast<std::uint8_t>(pc::Rand() % 256);
  std::snprintf(t.name, sizeof t.name, "triangle %d", number);
}

}  // namespace

WalkEnd WalkPolygon(const Vertex* v, int n, std::uint8_t colour, const char* name, bool& code) {
  using namespace steps;
  Walk w;
  w.shape.v = v;
  w.shape.n = n;
  w.shape.colour = colour;
  w.shape.name = name;
  w.view = code ? View::CODE : View::GRID;
  Begin(w);
  for (;;) {
    const int key = ReadKeyCode();
    if (key == KEY_ESCAPE) return WALK_QUIT;
    if (IsLetter(key, 'n')) return WALK_NEW;
    if (IsLetter(key, 'e')) return WALK_EDIT;
    if (IsLetter(key, 'c')) {
      code = !code;
      EnterView(w, code ? View::CODE : View::GRID);
      ShowWhole(w);
      continue;
    }
    if (IsLetter(key, 'f')) {
      // The fills are drawn in mode 13h, whichever view the walk is in.
      const View view = w.view;
      if (view == View::CODE) EnterView(w, View::GRID);
      const int end = Compare(w);
      if (end != BACK_TO_WALK) return static_cast<WalkEnd>(end);
      if (view == View::CODE) EnterView(w, View::CODE);
      ShowWhole(w);
      continue;
    }
    // At the end, every other key ends the walk: that is its next step.
    if (w.done) return WALK_QUIT;
    if (key == KEY_ENTER) {
      while (Advance(w, false)) {
      }
    } else {
      Advance(w, key == KEY_SPACE);
    }
  }
}

WalkEnd WalkPolygon(const Vertex* v, int n, std::uint8_t colour, const char* name) {
  bool code = false;
  return WalkPolygon(v, n, colour, name, code);
}

void StepsMain() { StepsMain(Corners{}); }

void StepsMain(const Corners& yours) {
  using namespace steps;
  ShowOpening();
  int walked = 0;
  if (ReadKeyCode() != KEY_ESCAPE) {
    SetVideoMode(pc::MODE_13H);
    const bool mouse = ResetMouse();
    Corners own = yours;
    bool walking_own = own.n > 0;
    Triangle triangle;
    int triangles = 0;
    if (!walking_own) NextTriangle(triangle, ++triangles);
    bool code = false;
    for (;;) {
      const WalkEnd end = walking_own ? WalkPolygon(own.v, own.n, YOUR_COLOUR, "your polygon", code)
                                      : WalkPolygon(triangle.corner, 3, triangle.colour, triangle.name, code);
      ++walked;
      if (end == WALK_QUIT) break;
      EditEnd edited = EditEnd::NEW;
      if (end == WALK_EDIT) {
        Corners drawn;
        edited = Edit(drawn, mouse);
        if (edited == EditEnd::WALK) {
          own = drawn;
          walking_own = true;
        }
      }
      // Back from the editing with nothing to walk: the polygon before, from its start.
      if (edited == EditEnd::NEW) {
        NextTriangle(triangle, ++triangles);
        walking_own = false;
      }
    }
  }
  ShowClosing(walked);
}
