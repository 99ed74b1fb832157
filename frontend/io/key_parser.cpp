#include "frontend/io/key_parser.h"

#include <cstdlib>

namespace frontend {

namespace {

constexpr std::uint8_t ESC = 0x1B;

bool IsFinal(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }
// Parameter, intermediate and final bytes all lie in 0x20..0x7E.
bool InSequence(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x7E; }

// The key of a sequence ending in a letter: ESC [ A, ESC [ 1;2A, ESC O P.
bool LetterKey(char final, Key& key) {
  switch (final) {
    case 'A': key = Key::Up; return true;
    case 'B': key = Key::Down; return true;
    case 'C': key = Key::Right; return true;
    case 'D': key = Key::Left; return true;
    case 'H': key = Key::Home; return true;
    case 'F': key = Key::End; return true;
    case 'P': key = Key::F1; return true;
    case 'Q': key = Key::F2; return true;
    case 'R': key = Key::F3; return true;
    case 'S': key = Key::F4; return true;
    default: return false;
  }
}

// The key of ESC [ n ~ (the modifier, if any, comes after a ';').
bool TildeKey(int n, Key& key) {
  switch (n) {
    case 1:
    case 7: key = Key::Home; return true;
    case 2: key = Key::Insert; return true;
    case 3: key = Key::Delete; return true;
    case 4:
    case 8: key = Key::End; return true;
    case 5: key = Key::PageUp; return true;
    case 6: key = Key::PageDown; return true;
    case 11: key = Key::F1; return true;
    case 12: key = Key::F2; return true;
    case 13: key = Key::F3; return true;
    case 14: key = Key::F4; return true;
    case 15: key = Key::F5; return true;
    case 17: key = Key::F6; return true;
    case 18: key = Key::F7; return true;
    case 19: key = Key::F8; return true;
    case 20: key = Key::F9; return true;
    case 21: key = Key::F10; return true;
    case 23: key = Key::F11; return true;
    case 24: key = Key::F12; return true;
    default: return false;
  }
}

// The Linux console's F1..F5: ESC [ [ A .. ESC [ [ E.
bool ConsoleFunctionKey(char final, Key& key) {
  if (final < 'A' || final > 'E') return false;
  key = static_cast<Key>(static_cast<int>(Key::F1) + (final - 'A'));
  return true;
}

}  // namespace

std::uint8_t PlainCode(std::uint8_t byte) {
  if (byte == '\n') return '\r';
  if (byte == 0x7F) return 8;
  return byte;
}

void KeyParser::Feed(std::span<const std::uint8_t> bytes, std::vector<KeyInput>& out) {
  for (std::uint8_t byte : bytes) Byte(byte, out);
}

void KeyParser::Byte(std::uint8_t byte, std::vector<KeyInput>& out) {
  if (dropping_) {
    // A control byte or one outside ASCII ends it and counts on its own
    // (a Ctrl+C is still a break); its final byte ends it, dropped with it.
    if (!InSequence(byte)) {
      dropping_ = false;
      Byte(byte, out);
    } else if (IsFinal(byte)) {
      dropping_ = false;
    }
    return;
  }
  if (held_.empty()) {
    if (byte == ESC) {
      held_.push_back(static_cast<char>(byte));
    } else {
      out.push_back(KeyInput::Code(PlainCode(byte)));
    }
    return;
  }
  if (held_.size() == 1) {
    if (byte == '[' || byte == 'O') {
      held_.push_back(static_cast<char>(byte));
      return;
    }
    // Esc followed by anything else: the Esc key, then that byte afresh
    // (this is how a terminal sends Alt+key, and how Esc Esc arrives).
    out.push_back(KeyInput::Of(Key::Escape));
    held_.clear();
    Byte(byte, out);
    return;
  }
  if (!InSequence(byte)) {
    // What came before was not a key but typed; the byte counts on its own.
    Flush(out);
    Byte(byte, out);
    return;
  }
  held_.push_back(static_cast<char>(byte));
  // ESC [ [ x is complete at x; otherwise a sequence ends at its final byte,
  // after parameter and intermediate bytes (0x20..0x3F).
  bool console_prefix = held_.size() == 3 && held_[1] == '[' && byte == '[';
  if (!console_prefix && IsFinal(byte)) {
    Finish(out);
    return;
  }
  if (held_.size() >= MAX_SEQUENCE_BYTES) DropSequence();
}

void KeyParser::DropSequence() {
  held_.clear();
  dropping_ = true;
}

void KeyParser::Finish(std::vector<KeyInput>& out) {
  const std::string sequence = held_;
  held_.clear();
  const char introducer = sequence[1];
  const char final = sequence.back();
  // The parameters: ESC [ 1;5A -> "1;5". A modifier (Shift, Alt, Ctrl) is
  // read past: the program sees the key as its plain self.
  const std::string params = sequence.substr(2, sequence.size() - 3);
  Key key;
  if (introducer == 'O') {
    if (LetterKey(final, key)) out.push_back(KeyInput::Of(key));
    return;
  }
  if (params == "[") {
    if (ConsoleFunctionKey(final, key)) out.push_back(KeyInput::Of(key));
    return;
  }
  // Private forms (ESC [ ? ..., ESC [ < ... mouse reports) are no keys.
  for (char c : params) {
    if (!(c >= '0' && c <= '9') && c != ';') return;
  }
  if (final == '~') {
    if (TildeKey(std::atoi(params.c_str()), key)) out.push_back(KeyInput::Of(key));
    return;
  }
  if (LetterKey(final, key)) out.push_back(KeyInput::Of(key));
  // Anything else (a cursor report, focus events, keys DOS never had) is dropped.
}

void KeyParser::Flush(std::vector<KeyInput>& out) {
  dropping_ = false;
  if (held_.empty()) return;
  const std::string rest = held_.substr(1);
  held_.clear();
  out.push_back(KeyInput::Of(Key::Escape));
  for (char c : rest) Byte(static_cast<std::uint8_t>(c), out);
}

}  // namespace frontend
