#pragma once
// Runs a program of the emulated PC on a web page: the page's own run, as
// app/run.h is the command's. The front end comes from the browser build's
// driver table (frontend/page/page.cpp), and the page is told how the run ended.

#include "frontend/run.h"

namespace web {

// Runs `program` to its end or a break and tells the page how it ended.
// argv may hold --display=NAME, from the page's address (?display=none):
// "page" (the default) draws on the canvas, "none" runs the same with
// nothing drawn. Returns the exit status, one of pc/exit_status.h's.
int RunOnPage(const frontend::Program& program, int argc, char** argv);

}  // namespace web
