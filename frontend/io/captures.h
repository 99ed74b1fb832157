#pragma once
// --capture DIR: a front end wrapped so that every key wait also leaves a
// PNG of the screen in DIR, and so does the final screen of a run that goes
// to its end, numbered in that order: 01.png, 02.png, ... 99.png, 100.png,
// ... Everything else passes straight through.

#include <memory>
#include <string>

#include "frontend/frontend.h"

namespace frontend {

// Makes `dir` ready for captures, creating it and its parents when missing,
// and opens it. Returns its descriptor, or -1 with `error` set to one line
// saying why it cannot be used. The directory itself must not be a symbolic
// link: the captures go where it is, not where a link would send them. It
// stays locked while the descriptor is open, so a second run into it at the
// same time is refused ("in use by another run").
int OpenCaptureDir(const std::string& dir, std::string& error);

// Wraps `inner` (which must not be null); `dir_fd` is OpenCaptureDir's, and
// the wrapper closes it. Files already in `dir` under the same numbers are
// replaced, a link by that name as well (never what it points to), so a
// second run into one DIR leaves its own set. A capture that cannot be saved
// is reported on standard error, keeps the file it would have replaced, and
// makes the run end with pc::EXIT_CAPTURE_FAILED (FailureStatus).
std::unique_ptr<FrontEnd> WithCaptures(std::unique_ptr<FrontEnd> inner, const std::string& dir, int dir_fd);

}  // namespace frontend
