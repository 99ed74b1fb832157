#pragma once
// The keys the steps answer to, as ReadKeyCode gives them.

namespace steps {

inline constexpr int KEY_ENTER = 13;
inline constexpr int KEY_ESCAPE = 27;
inline constexpr int KEY_SPACE = 32;

// A key; an extended key (0, then its scan code) as 100h + the scan code.
int ReadKeyCode();

}  // namespace steps
