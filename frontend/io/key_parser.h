#pragma once
// Terminal input bytes into keys. A terminal sends most keys as the bytes
// they stand for, and the others as escape sequences: CSI (ESC [ ...) or SS3
// (ESC O ...), possibly with a modifier parameter (ESC [ 1;5A is Ctrl+Up).
// The parser takes bytes as they arrive, in pieces of any size, and keeps a
// half-read sequence until the rest comes. A lone Esc cannot be told from the
// start of a sequence until a short pause passes, so the reader calls Flush
// when nothing has followed for ESCAPE_PAUSE_MS.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "frontend/io/keys.h"

namespace frontend {

inline constexpr int ESCAPE_PAUSE_MS = 50;
// The longest sequence taken for a key, ESC through its final byte. One that
// runs on past it is no key a keyboard sends but a terminal's answer to a
// question (or noise), and is dropped, up to its final byte.
inline constexpr std::size_t MAX_SEQUENCE_BYTES = 32;

class KeyParser {
 public:
  // Appends the inputs that `bytes` complete to `out`.
  void Feed(std::span<const std::uint8_t> bytes, std::vector<KeyInput>& out);
  // True while an Esc or a sequence begun is held, waiting for more, or a
  // sequence is being dropped.
  bool Pending() const { return !held_.empty() || dropping_; }
  // The pause has passed: a held Esc is the Esc key, and whatever followed it
  // of an unfinished sequence is taken as typed. Feed treats a sequence cut
  // short (by a control byte or a byte outside ASCII) the same way and then
  // takes the byte that cut it afresh, so every byte outside a whole
  // sequence reaches the program and a Ctrl+C there is still a break. A
  // sequence being dropped ends there too: what follows it is typed.
  void Flush(std::vector<KeyInput>& out);
  // A sequence has begun that is no key, and what follows of it is dropped
  // up to its final byte: the rest of a terminal's answer that came too late
  // to be read as one (terminal_query.h).
  void DropSequence();

 private:
  void Byte(std::uint8_t byte, std::vector<KeyInput>& out);
  void Finish(std::vector<KeyInput>& out);

  std::string held_;       // ESC and what follows of a sequence not yet complete
  bool dropping_ = false;  // inside a sequence that is no key, to its final byte
};

// A plain byte as the key code it types: Enter's LF as CR, DEL as Backspace.
std::uint8_t PlainCode(std::uint8_t byte);

}  // namespace frontend
