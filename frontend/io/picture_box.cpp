/*
 * Fits a 4:3 box into a window with integer arithmetic and centres it.
 */
#include "frontend/io/picture_box.h"

#include <algorithm>

namespace frontend {

Box PictureBox(int width, int height) {
  // A 1000 x 700 window gives min(3, 2) = 2: a 640 x 480 box at (180, 110).
  const int scale = std::min(width / SHAPE_WIDTH, height / SHAPE_HEIGHT);
  int box_width, box_height;
  if (scale >= 1) {
    box_width = SHAPE_WIDTH * scale;
    box_height = SHAPE_HEIGHT * scale;
  } else if (width * 3 <= height * 4) {
    box_width = width;
    box_height = width * 3 / 4;
  } else {
    box_width = height * 4 / 3;
    box_height = height;
  }
  return {(width - box_width) / 2, (height - box_height) / 2, box_width, box_height};
}

}  // namespace frontend
