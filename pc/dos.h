#pragma once
// The C runtime as the program knew it under DOS: formatted output to the
// console, the key wait without echo, the clock in whole seconds and rand.
// This is the program's only way to its runtime; it all runs on the machine.

#include <cstdint>

namespace pc {

// printf to the console, written out to the screen before it returns.
int Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// DOS function 08h: waits until a key is there and returns its code, without
// echo. An extended key gives 0 and then its scan code. A break ends the program.
int ReadKey();

// time(NULL): the calendar clock in whole seconds.
std::uint32_t Time();

// rand(): 0..32767 from the runtime's generator, never seeded by the program:
// state = state * 214013 + 2531011, returning bits 16..30, starting from 1.
int Rand();

}  // namespace pc
