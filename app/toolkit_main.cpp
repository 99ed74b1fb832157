// vgapoly-toolkit: the surface and palette routines shown at work on the emulated PC.

#include "app/run.h"
#include "showcase/showcase.h"

int main(int argc, char** argv) {
  static const frontend::Program program = {
      "vgapoly-toolkit",
      "Shows the screen and palette toolkit at work in VGA mode 13h: circles,\n"
      "pixels, colour ramps, palette cycling, dimming and a cross-fade.\n"
      "The options change only how the emulated PC is shown, never what it draws.\n",
      ShowcaseMain,
  };
  return app::RunCommand(program, argc, argv);
}
