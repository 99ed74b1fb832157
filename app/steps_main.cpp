// vgapoly-steps: the polygon fill shown one edge and one row at a time on the emulated PC.

#include <string>

#include "app/run.h"
#include "frontend/printable.h"
#include "steps/steps.h"

namespace {

// The polygon --corners gives, walked first; none: the demo's first triangle.
Corners given;

std::string TakeCorners(const std::string& value, app::Settings&) {
  const std::string error = ReadCorners(value, given);
  return error.empty() ? std::string() : "--corners: " + frontend::Printable(error);
}

const app::Option OWN_OPTIONS[] = {
    {"--corners", nullptr, "\"X,Y X,Y ...\"",
     "start with a polygon of your own: 1 to 8 corners in drawing order, each X,Y two whole numbers from -32768 "
     "to 32767 (the grid's cells run from 0,0 to 25,19); N goes on to the demo's triangles",
     nullptr, TakeCorners},
};

void Steps() { StepsMain(given); }

}  // namespace

int main(int argc, char** argv) {
  static const frontend::Program program = {
      "vgapoly-steps",
      "Shows how vgapoly fills a polygon, in VGA mode 13h: the demo's first triangle,\n"
      "shrunk onto a grid of large cells, scanned edge by edge into EdgeTable with\n"
      "ScanEdge, then drawn row by row with FastSpan, a caption for every step.\n"
      "Its own keys: Space the next step, Enter this polygon to the end, N a new\n"
      "triangle, E a polygon of your own (Space or a mouse click puts a corner at the\n"
      "cursor, up to 8, the arrows move it, Backspace takes a corner back, Enter walks\n"
      "them), C the code of ScanEdge and FastSpan beside the walk, F FillPolygon and\n"
      "FillPolygonFast side by side, Escape the closing text.\n"
      "The options change only how the emulated PC is shown, never what it draws;\n"
      "--corners changes only which polygon comes first.\n",
      Steps,
      true,  // the captions and EdgeTable's entries are read on the screen
  };
  return app::RunCommand(program, argc, argv, OWN_OPTIONS);
}
