#pragma once
// The mouse as the steps use it, through the driver's int 33h (pc/dos.h):
// looked for once, its cursor shown while a polygon is put together, and
// read between the frames of the wait for a key: where it is, and what was
// clicked since the last look, which the driver keeps however quick the click.

namespace steps {

// The driver's reset: whether there is a mouse. Its cursor is hidden after it.
bool ResetMouse();
void ShowMouse();
void HideMouse();

// The cursor may go anywhere the driver's 16 bits reach, so that a drag can
// take a corner past the picture's edge.
void FreeMouse();

// The cursor to (x, y), in the driver's coordinates.
void PutMouse(int x, int y);

// Where the cursor is, in the driver's coordinates, and the buttons held.
struct MouseState {
  int x, y;
  unsigned buttons;
};
MouseState ReadMouse();

// The releases of button `button` (0 left, 1 right) since the last look:
// how many, and where the cursor was at the latest. None are lost.
struct Releases {
  int times;
  int x, y;
};
Releases ReleasesOf(int button);

// The grid's cell under a place in the driver's coordinates, which count two
// across to a pixel of mode 13h; and the place at a cell's middle, as near
// as the driver's 16 bits reach.
int CellAcross(int mouse_x);
int CellDown(int mouse_y);
int MouseAcross(int cell_x);
int MouseDown(int cell_y);

}  // namespace steps
