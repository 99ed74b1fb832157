#pragma once
// --capture DIR: a front end wrapped so that every key wait also leaves a
// PNG of the screen in DIR, and so does the final screen of a run that goes
// to its end, numbered in that order: 01.png, 02.png, ... 99.png, 100.png,
// ... Everything else passes straight through.

#include <memory>
#include <string>

#include "frontend/frontend.h"

namespace frontend {

// Makes `dir` ready for captures, creating it and its parents when missing.
// Returns an empty string when it is usable, else one line saying why not.
std::string PrepareCaptureDir(const std::string& dir);

// Wraps `inner` (which must not be null). Files already in `dir` under the
// same numbers are replaced, so a second run into one DIR leaves its own set.
std::unique_ptr<FrontEnd> WithCapture(std::unique_ptr<FrontEnd> inner, const std::string& dir);

}  // namespace frontend
