// vgapoly-steps in the browser: the polygon fill shown one edge and one row at a time, on a page.

#include "steps/steps.h"
#include "web/page_run.h"

int main(int argc, char** argv) { return web::RunOnPage({"vgapoly-steps", nullptr, StepsMain}, argc, argv); }
