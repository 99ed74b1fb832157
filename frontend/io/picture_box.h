#pragma once
// Where the picture goes on a display of any size. A VGA monitor shows the
// 320 x 200 frame (and the 640 x 400 text screen) in a 4:3 frame, each pixel
// 1.2 times taller than wide; every front end that draws keeps that shape.

namespace frontend {

// The 4:3 shape of the picture, in the frame's own pixels across.
inline constexpr int SHAPE_WIDTH = 320;
inline constexpr int SHAPE_HEIGHT = 240;

struct Box {
  int x, y, width, height;
  bool operator==(const Box&) const = default;
};

// Where the picture goes in a window of `width` x `height`: the largest
// whole multiple of 320 x 240 that fits, centred; below 320 x 240, the
// largest 4:3 box that fits.
Box PictureBox(int width, int height);

}  // namespace frontend
