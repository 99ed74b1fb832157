#pragma once
// Code page 437, the PC's character set, as Unicode: what each of its 256
// codes shows on the screen, for front ends that print to a modern terminal.

#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

// The character code `code` shows as; the codes 1..31 and 127 are their
// graphic forms (1 is a smiling face, 196 a horizontal line), 0 is a space.
char32_t Cp437Glyph(std::uint8_t code);

// UTF-8 of `text`: bytes below 80h stay as they are, so control codes keep
// their meaning ("\n" stays a newline); the others become their glyph.
std::string Cp437ToUtf8(std::string_view text);

// Appends the UTF-8 encoding of `c` to `out`.
void AppendUtf8(char32_t c, std::string& out);

}  // namespace pc
