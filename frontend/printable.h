#pragma once
// Text the user gave, made safe to repeat in a message on a terminal.

#include <string>
#include <string_view>

namespace frontend {

// `text` as it may be shown on a terminal in a message that repeats what
// the user gave (an option's value, a path, an environment variable): every
// control character, and any byte that is not part of UTF-8 text, written
// as a C escape ("\e", "\n", "\x9b"), and a backslash as "\\", so that no
// value can move the cursor, retitle the terminal or clear it.
std::string Printable(std::string_view text);

}  // namespace frontend
