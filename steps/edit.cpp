#include "steps/edit.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "pc/dos.h"
#include "screen/mode13h.h"
#include "screen/surface.h"
#include "steps/canvas.h"
#include "steps/keys.h"
#include "steps/layout.h"
#include "steps/mouse.h"
#include "steps/text.h"
#include "steps/view.h"

namespace steps {

namespace {

// The keys that move the cursor, and by how many cells.
struct Move {
  int key, dx, dy;
};
constexpr int BIG_STEP = 10;
constexpr Move MOVES[] = {
    {KEY_LEFT, -1, 0},
    {KEY_RIGHT, 1, 0},
    {KEY_UP, 0, -1},
    {KEY_DOWN, 0, 1},
    {KEY_HOME, -BIG_STEP, 0},
    {KEY_END, BIG_STEP, 0},
    {KEY_PAGE_UP, 0, -BIG_STEP},
    {KEY_PAGE_DOWN, 0, BIG_STEP},
};
constexpr std::uint8_t NEXT_EDGE = 6;  // brown: from the last corner to the cursor

// What the wait gives besides keys: a click let go, a corner to put at the
// cursor; the mouse gone onto another cell, the cursor with it.
constexpr int MOUSE_PUT = -1;
constexpr int MOUSE_MOVED = -2;

struct Editing {
  Corners& corners;
  bool mouse;
  int x = GRID_COLUMNS / 2, y = GRID_ROWS / 2;  // the cursor's cell
  int mouse_x = 0, mouse_y = 0;                 // the cell the mouse was on at the last look
  int puts = 0, backs = 0;                      // clicks let go, still to be done
  std::string caption;
};

std::string Place(int x, int y) {
  char text[24];
  std::snprintf(text, sizeof text, "(%d,%d)", x, y);
  return text;
}

void Render(const Editing& e) {
  const Corners& c = e.corners;
  RenderEmptyGrid();
  const auto centre_x = [](int x) { return CellX(x) + CELL / 2; };
  const auto centre_y = [](int y) { return CellY(y) + CELL / 2; };
  for (int i = 0; c.n > 1 && i < c.n; ++i) {
    const Vertex& a = c.v[i];
    const Vertex& b = c.v[(i + 1) % c.n];
    Line(centre_x(a.x), centre_y(a.y), centre_x(b.x), centre_y(b.y), EDGE_LINES);
  }
  if (c.n > 0 && c.n < MOST_CORNERS) {
    const Vertex& last = c.v[c.n - 1];
    Line(centre_x(last.x), centre_y(last.y), centre_x(e.x), centre_y(e.y), NEXT_EDGE);
  }
  for (int i = 0; i < c.n; ++i) {
    if (OnGrid(c.v[i].x, c.v[i].y)) Outline(CellX(c.v[i].x), CellY(c.v[i].y), CELL, CORNER_MARK);
  }
  if (OnGrid(e.x, e.y)) {
    Outline(CellX(e.x) + 1, CellY(e.y) + 1, CELL - 1, CURSOR_MARK);
    FillRect(CellX(e.x) + 3, CellY(e.y) + 3, 3, 3, CURSOR_MARK);
  }
}

// The corners so far beside the grid, where the walk has its table, and the cursor under them.
void ShowSide(const Editing& e) {
  PutText(0, POINTER_COLUMN, " your corners", TITLE, TABLE_CELLS + 1, TEXT_CELLS_ACROSS);
  for (int i = 0; i < MOST_CORNERS; ++i) {
    char text[32] = "";
    if (i < e.corners.n) {
      const Vertex& v = e.corners.v[i];
      std::snprintf(text, sizeof text, "%d %d,%d", i + 1, v.x, v.y);
      if (std::string(text).size() > TABLE_CELLS + 1) std::snprintf(text, sizeof text, "%d,%d", v.x, v.y);
    }
    PutText(GRID_TOP / CELL + i, POINTER_COLUMN, text, TEXT, TABLE_CELLS + 1, TEXT_CELLS_ACROSS);
  }
  char cursor[32];
  std::snprintf(cursor, sizeof cursor, "%d,%d", e.x, e.y);
  PutText(GRID_TOP / CELL + MOST_CORNERS + 1, POINTER_COLUMN, " cursor", CURSOR_MARK, TABLE_CELLS + 1,
          TEXT_CELLS_ACROSS);
  PutText(GRID_TOP / CELL + MOST_CORNERS + 2, POINTER_COLUMN, cursor, CURSOR_MARK, TABLE_CELLS + 1, TEXT_CELLS_ACROSS);
}

void Show(const Editing& e) {
  Render(e);
  ShowGrid();
  ShowSide(e);
}

// The change told: its caption where captions go, and a line of the console.
void Tell(const Editing& e) {
  PrintCaption(e.caption, TEXT_CELLS_ACROSS);
  SetCursor(KEYS_ROW - 1, 0);
  pc::Printf("\n");
}

void Start(Editing& e) {
  e.corners = Corners{};
  e.caption = e.mouse ? "your polygon: Space or a click puts a corner, up to 8; the arrows move the cursor"
                      : "your polygon: Space puts a corner at the cursor, up to 8; the arrows move it";
  RenderEmptyGrid();
  ClearBuffer(VgaScreen, BLACK);
  ShowGridTitles("your polygon");
  PutText(KEYS_ROW, 0, "Spc:corner Bksp:undo Ent:walk Esc:back", TITLE, TEXT_CELLS_ACROSS, TEXT_CELLS_ACROSS);
  Show(e);
  Tell(e);
}

// The cursor moved by (dx, dy) cells, kept to the 16 bits a corner has, and the mouse's cursor with it.
void MoveBy(Editing& e, int dx, int dy) {
  e.x = std::clamp(e.x + dx, -32768, 32767);
  e.y = std::clamp(e.y + dy, -32768, 32767);
  if (e.mouse) {
    PutMouse(MouseAcross(e.x), MouseDown(e.y));
    const MouseState m = ReadMouse();
    e.mouse_x = CellAcross(m.x);
    e.mouse_y = CellDown(m.y);
  }
}

void Moved(Editing& e) { e.caption = "cursor at " + Place(e.x, e.y) + (OnGrid(e.x, e.y) ? "" : ", off the grid"); }

void Put(Editing& e) {
  Corners& c = e.corners;
  if (c.n == MOST_CORNERS) {
    e.caption = "8 corners is the most: Enter walks them, Backspace takes one back";
    return;
  }
  c.v[c.n++] = {static_cast<std::int16_t>(e.x), static_cast<std::int16_t>(e.y)};
  e.caption = "corner " + std::to_string(c.n) + " at " + Place(e.x, e.y);
  e.caption += c.n == MOST_CORNERS ? ", the last there can be; Enter walks them"
                                   : "; up to " + std::to_string(MOST_CORNERS - c.n) + " more";
}

void TakeBack(Editing& e) {
  Corners& c = e.corners;
  if (c.n == 0) {
    e.caption = "no corner to take back";
    return;
  }
  const Vertex& v = c.v[--c.n];
  e.caption = "corner " + std::to_string(c.n + 1) + " at " + Place(v.x, v.y) + " taken back";
}

// The next key; with a mouse, a key or what the mouse did, looked for once a frame.
int NextInput(Editing& e) {
  if (!e.mouse) return ReadKeyCode();
  for (;;) {
    if (e.puts > 0) {
      --e.puts;
      return MOUSE_PUT;
    }
    if (e.backs > 0) {
      --e.backs;
      return KEY_BACKSPACE;
    }
    if (pc::KeyWaiting() != 0) return ReadKeyCode();
    e.backs = ReleasesOf(1).times;
    const Releases left = ReleasesOf(0);
    if (left.times > 0) {
      e.puts = left.times;
      e.x = e.mouse_x = CellAcross(left.x);
      e.y = e.mouse_y = CellDown(left.y);
      continue;
    }
    const MouseState m = ReadMouse();
    if (CellAcross(m.x) != e.mouse_x || CellDown(m.y) != e.mouse_y) {
      e.x = e.mouse_x = CellAcross(m.x);
      e.y = e.mouse_y = CellDown(m.y);
      return MOUSE_MOVED;
    }
    if (e.backs == 0) AwaitRetraceEnd();
  }
}

}  // namespace

EditEnd Edit(Corners& corners, bool mouse) {
  SetVideoMode(pc::MODE_13H);
  Editing e{corners, mouse, GRID_COLUMNS / 2, GRID_ROWS / 2, 0, 0, 0, 0, {}};
  if (mouse) {
    // Clicks from before the editing are not its own.
    ReleasesOf(0);
    ReleasesOf(1);
    FreeMouse();
    MoveBy(e, 0, 0);
    ShowMouse();
  }
  Start(e);
  EditEnd end;
  for (;;) {
    const int key = NextInput(e);
    if (key == KEY_ESCAPE || (key == KEY_ENTER && corners.n == 0)) {
      end = EditEnd::BACK;
      break;
    }
    if (key == KEY_ENTER) {
      end = EditEnd::WALK;
      break;
    }
    if (IsLetter(key, 'n')) {
      end = EditEnd::NEW;
      break;
    }
    if (IsLetter(key, 'e')) {
      Start(e);
      continue;
    }
    const Move* move = std::find_if(std::begin(MOVES), std::end(MOVES), [&](const Move& m) { return m.key == key; });
    switch (key) {
      case KEY_SPACE:
      case MOUSE_PUT: Put(e); break;
      case KEY_BACKSPACE: TakeBack(e); break;
      case MOUSE_MOVED: Moved(e); break;
      default:
        if (move == std::end(MOVES)) continue;  // no key of the editing's: nothing changes
        MoveBy(e, move->dx, move->dy);
        Moved(e);
        break;
    }
    Show(e);
    Tell(e);
  }
  if (mouse) HideMouse();
  return end;
}

}  // namespace steps
