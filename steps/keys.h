#pragma once
// The keys the steps answer to, as ReadKeyCode gives them.

namespace steps {

inline constexpr int KEY_BACKSPACE = 8;
inline constexpr int KEY_ENTER = 13;
inline constexpr int KEY_ESCAPE = 27;
inline constexpr int KEY_SPACE = 32;

// An extended key (0, then its scan code) as 100h + the scan code.
inline constexpr int EXTENDED = 0x100;
inline constexpr int KEY_HOME = EXTENDED | 71;
inline constexpr int KEY_UP = EXTENDED | 72;
inline constexpr int KEY_PAGE_UP = EXTENDED | 73;
inline constexpr int KEY_LEFT = EXTENDED | 75;
inline constexpr int KEY_RIGHT = EXTENDED | 77;
inline constexpr int KEY_END = EXTENDED | 79;
inline constexpr int KEY_DOWN = EXTENDED | 80;
inline constexpr int KEY_PAGE_DOWN = EXTENDED | 81;

// A key.
int ReadKeyCode();

// Whether `key` is the letter `lower`, in either case.
inline bool IsLetter(int key, char lower) { return key == lower || key == lower - 'a' + 'A'; }

}  // namespace steps
