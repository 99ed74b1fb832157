/*
 * Copies text while escaping what a terminal could act on. Each pass measures the UTF-8 character
 * at i, then copies a whole multi-byte character or handles a single byte. A sequence that fails a
 * check costs only its first byte, and the scan resumes at the next one.
 */
#include "frontend/printable.h"

namespace frontend {

std::string Printable(std::string_view text) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The length of the UTF-8 character that starts here, 0 when none does.
    std::size_t length = byte < 0x80                    ? 1
                         : byte >= 0xC2 && byte <= 0xDF ? 2
                         : byte >= 0xE0 && byte <= 0xEF ? 3
                         : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                        : 0;
    for (std::size_t k = 1; k < length; ++k) {
      // Setting length to 0 also ends this loop. The bytes E2 82 followed by the letter A come out
      // as \xe2\x82A.
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) length = 0;
    }
    // U+0080 to U+009F are the C1 controls, which some terminals obey as well.
    if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) length = 0;
    if (length > 1) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    ++i;
    // Each continue goes on with the outer loop, so the code after the switch sees only bytes
    // without a short escape.
    switch (byte) {
      case '\\': out += "\\\\"; continue;
      case '\a': out += "\\a"; continue;
      case '\b': out += "\\b"; continue;
      case '\t': out += "\\t"; continue;
      case '\n': out += "\\n"; continue;
      case '\v': out += "\\v"; continue;
      case '\f': out += "\\f"; continue;
      case '\r': out += "\\r"; continue;
      case 0x1B: out += "\\e"; continue;
      default: break;
    }
    if (length == 1 && byte >= 0x20 && byte != 0x7F) {
      out += static_cast<char>(byte);
    } else {
      out += "\\x";
      out += HEX[byte >> 4];
      out += HEX[byte & 0xF];
    }
  }
  return out;
}

}  // namespace frontend
