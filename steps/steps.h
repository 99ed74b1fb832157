#pragma once
// The fill shown at work: one polygon, shrunk onto a grid of large cells,
// scanned edge by edge with ScanEdge and drawn row by row with FastSpan,
// EdgeTable beside it, a caption for every step, held until a key; or the
// same walk beside the code of the two routines. The polygons are the demo's
// triangles from rand, or your own: given as corners, or put on the grid
// with the keys or the mouse.
//
// The grid's cell (x, y) is the screen's pixel (x, y): the routines work on
// the polygon as given, and the view reads what they leave in EdgeTable and
// on the frame, so it shows whatever they do.

#include <cstdint>
#include <string>
#include <string_view>

#include "polygon/polygon.h"

inline constexpr int GRID_COLUMNS = 26;
inline constexpr int GRID_ROWS = 20;

// A polygon of your own: up to MOST_CORNERS corners, in drawing order.
inline constexpr int MOST_CORNERS = 8;
struct Corners {
  Vertex v[MOST_CORNERS] = {};
  int n = 0;
};

// Your polygon's colour: light blue in the default palette, no colour of the view's own.
inline constexpr std::uint8_t YOUR_COLOUR = 9;

// Reads corners written as "x,y x,y ...": 1 to MOST_CORNERS of them, each
// two whole numbers from -32768 to 32767 with a comma between and no space,
// the corners apart by spaces. Returns what is wrong, in words, or nothing.
std::string ReadCorners(std::string_view text, Corners& corners);

// How a walk ended: the user asked for a new polygon, for one of their own, or to quit.
enum WalkEnd { WALK_NEW, WALK_EDIT, WALK_QUIT };

// Walks the polygon v[0..n-1] (v[0] is read even when n <= 1) in `colour`,
// one step a key: Space the next step, Enter to its end, N a new polygon, E
// one of your own, F both fills side by side, C the code's view and back,
// Escape to quit. Each step prints its caption and the table's covered rows
// as one line of the console. `code` says whether it starts in the code's
// view, and is left saying which view it ended in.
WalkEnd WalkPolygon(const Vertex* v, int n, std::uint8_t colour, const char* name, bool& code);
// The same, starting on the grid.
WalkEnd WalkPolygon(const Vertex* v, int n, std::uint8_t colour, const char* name);

// The whole program: the opening text, the demo's triangles from rand one
// after another, and polygons of your own as asked for, the closing text.
void StepsMain();
// The same, with `yours` walked first (none: the demo's first triangle).
void StepsMain(const Corners& yours);
