// vgapoly in the browser: the filled-polygon benchmark on the emulated PC, on a page.

#include "demo/demo.h"
#include "web/page_run.h"

int main(int argc, char** argv) { return web::RunOnPage({"vgapoly", nullptr, DemoMain}, argc, argv); }
