// vgapoly: the filled-polygon benchmark on the emulated PC.

#include "app/run.h"
#include "demo/demo.h"

int main(int argc, char** argv) {
  // Fields go by position: the name, which also starts error lines, the help's words, the entry
  // point.
  static const frontend::Program program = {
      "vgapoly",
      "Draws random filled triangles in VGA mode 13h for 10 seconds with the general\n"
      "line routine and again with the fast span routine, and reports the counts.\n"
      "With no options it behaves as the DOS program did; the options change only\n"
      "how the emulated PC is shown, never what the program prints or draws.\n",
      DemoMain,
  };
  // This may not return: a thread held by a front end, or a signal, ends the process through
  // _exit.
  return app::RunCommand(program, argc, argv);
}
