// vgapoly-toolkit in the browser: the screen and palette routines at work, on a page.

#include "showcase/showcase.h"
#include "web/page_run.h"

int main(int argc, char** argv) { return web::RunOnPage({"vgapoly-toolkit", nullptr, ShowcaseMain}, argc, argv); }
