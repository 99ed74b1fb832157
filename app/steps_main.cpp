// vgapoly-steps: the polygon fill shown one edge and one row at a time on the emulated PC.

#include "app/run.h"
#include "steps/steps.h"

int main(int argc, char** argv) {
  static const frontend::Program program = {
      "vgapoly-steps",
      "Shows how vgapoly fills a polygon, in VGA mode 13h: the demo's first triangle,\n"
      "shrunk onto a grid of large cells, scanned edge by edge into EdgeTable with\n"
      "ScanEdge, then drawn row by row with FastSpan, a caption for every step.\n"
      "Its own keys: Space the next step, Enter this polygon to the end, N a new\n"
      "triangle, F FillPolygon and FillPolygonFast side by side, Escape the closing text.\n"
      "The options change only how the emulated PC is shown, never what it draws.\n",
      StepsMain,
      true,  // the captions and EdgeTable's entries are read on the screen
  };
  return app::RunCommand(program, argc, argv);
}
