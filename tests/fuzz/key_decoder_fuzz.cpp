// The terminal's key decoder on any byte stream, read in pieces of any size
// with pauses between some of them, against a plain reading of the stream:
// every byte outside a whole escape sequence comes out as the code it types,
// a lone or cut-off Esc as the Esc key followed by what came after it as
// typed, a whole sequence as at most one key, always an extended one, and a
// sequence too long to be a key as nothing, up to its final byte (or the
// pause or byte that cuts it, which is read afresh).
// Short streams also go through the key reader, from a pipe into a
// machine's key queue, which must then hold exactly those keys' DOS codes.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "frontend/io/key_parser.h"
#include "frontend/io/key_reader.h"
#include "frontend/io/keys.h"
#include "pc/exit_status.h"
#include "pc/machine.h"

namespace {

using frontend::Key;
using frontend::KeyInput;

constexpr std::uint8_t ESC = 0x1B;

// What the stream should decode to, one entry per byte, lone Esc or sequence.
struct Expected {
  enum Kind { Typed, Escape, Sequence } kind;
  std::uint8_t byte;  // of Typed
};

[[noreturn]] void Fail(const char* what, std::size_t at) {
  std::fprintf(stderr, "key decoder: %s (entry %zu)\n", what, at);
  std::abort();
}

bool Final(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }
bool Parameter(std::uint8_t b) { return b >= 0x20 && b <= 0x3F; }

// Reads the stream by its grammar, looking ahead as far as it needs.
// pause_after[i] is true where the input paused after byte i.
std::vector<Expected> ReadStream(const std::uint8_t* bytes, std::size_t n, const std::vector<bool>& pause_after) {
  std::vector<Expected> expected;
  auto typed = [&](std::size_t from, std::size_t to) {  // bytes [from, to) as typed
    for (std::size_t k = from; k < to; ++k) expected.push_back({Expected::Typed, frontend::PlainCode(bytes[k])});
  };
  // Whether byte j arrives with no pause since the one before it.
  auto joined = [&](std::size_t j) { return j < n && !pause_after[j - 1]; };
  std::size_t i = 0;
  while (i < n) {
    if (bytes[i] != ESC) {
      typed(i, i + 1);
      ++i;
      continue;
    }
    if (!joined(i + 1) || (bytes[i + 1] != '[' && bytes[i + 1] != 'O')) {
      expected.push_back({Expected::Escape, 0});
      ++i;
      continue;
    }
    std::size_t j = i + 2;
    if (bytes[i + 1] == '[' && joined(j) && bytes[j] == '[') ++j;  // the Linux console's ESC [ [
    for (;;) {
      if (!joined(j) || bytes[j] < 0x20 || bytes[j] > 0x7E) {
        // Cut short: typed, and byte j is read afresh.
        expected.push_back({Expected::Escape, 0});
        typed(i + 1, j);
        i = j;
        break;
      }
      if (Final(bytes[j])) {
        expected.push_back({Expected::Sequence, 0});
        i = j + 1;
        break;
      }
      if (!Parameter(bytes[j])) Fail("grammar slip", j);
      if (j - i + 1 >= frontend::MAX_SEQUENCE_BYTES) {
        // Too long to be a key, with no final byte in sight: dropped, and
        // what follows of it too, to its final byte; a pause or a byte
        // outside a sequence ends it, and that byte is read afresh.
        std::size_t k = j + 1;
        while (joined(k) && Parameter(bytes[k])) ++k;
        i = joined(k) && Final(bytes[k]) ? k + 1 : k;
        break;
      }
      ++j;
    }
  }
  return expected;
}

// A key a sequence may give: one that types 0 and a scan code, or F12.
bool ExtendedKey(const KeyInput& input) {
  return input.is_key && (input.key == Key::F12 || frontend::DosCodes(input.key).size() == 2);
}

// Holds the decoder's output against the reading. A run of sequences may
// give fewer keys than sequences (one the program has no key for gives none).
void Compare(const std::vector<Expected>& expected, const std::vector<KeyInput>& got) {
  std::size_t k = 0;
  for (std::size_t e = 0; e < expected.size(); ++e) {
    switch (expected[e].kind) {
      case Expected::Typed:
        if (k >= got.size() || got[k] != KeyInput::Code(expected[e].byte)) {
          Fail("a typed byte was lost or changed", e);
        }
        ++k;
        break;
      case Expected::Escape:
        if (k >= got.size() || got[k] != KeyInput::Of(Key::Escape)) Fail("an Esc was lost", e);
        ++k;
        break;
      case Expected::Sequence:
        if (k < got.size() && got[k].is_key && got[k].key != Key::Escape) {
          if (!ExtendedKey(got[k])) Fail("a sequence gave a key that is not an extended key", e);
          ++k;
        }
        break;
    }
  }
  if (k != got.size()) Fail("keys left over after the stream", k);
}

// A terminal's keys beyond the type-ahead buffer are lost, and the whole
// stream waits in the pipe before the first key is read, so only streams
// that give no more keys than the buffer holds go through the reader.
constexpr std::size_t READER_KEYS = pc::DosConsole::TYPE_AHEAD_KEYS;
constexpr std::uint8_t SENTINEL = 0xFE;

// The bytes through a pipe and the key reader into a machine. With the whole
// stream waiting in the pipe there are no pauses but the end. F12 saves a
// screenshot instead of typing, after a wait for the screen, so streams with
// it stay out; a Ctrl+C must end in a break.
void ThroughReader(const std::uint8_t* bytes, std::size_t n, const std::vector<KeyInput>& decoded) {
  if (decoded.size() > READER_KEYS) return;
  std::vector<std::uint8_t> codes;
  bool ctrl_c = false;
  for (const KeyInput& input : decoded) {
    if (input == KeyInput::Of(Key::F12)) return;
    if (input == KeyInput::Code(pc::CTRL_C)) ctrl_c = true;
    if (input.is_key) {
      for (std::uint8_t code : frontend::DosCodes(input.key)) codes.push_back(code);
    } else {
      codes.push_back(input.code);
    }
  }
  static pc::Machine& machine = *new pc::Machine;
  machine.Reset();
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) Fail("no pipe", 0);
  if (n > 0 && write(fds[1], bytes, n) != static_cast<ssize_t>(n)) Fail("pipe write", 0);
  close(fds[1]);
  frontend::KeyReader reader;
  reader.Start(machine, fds[0], true);
  if (ctrl_c) {
    // The reader breaks as it meets the Ctrl+C; the keys before it may or
    // may not be read first.
    try {
      for (std::size_t i = 0; i <= codes.size(); ++i) machine.ReadKey();
      Fail("a Ctrl+C gave no break", 0);
    } catch (const pc::Terminated& terminated) {
      if (terminated.status != pc::EXIT_BREAK) Fail("a break with the wrong status", 0);
    }
  } else {
    for (std::size_t i = 0; i < codes.size(); ++i) {
      if (machine.ReadKey() != codes[i]) Fail("the queue differs from the decoded keys", i);
    }
    // After the end every key wait passes with Enter; a key left in the
    // queue would come before the sentinel.
    if (machine.ReadKey() != 13) Fail("more keys in the queue than decoded", codes.size());
    machine.PushKey(SENTINEL);
    if (machine.ReadKey() != SENTINEL) Fail("more keys in the queue than decoded", codes.size());
  }
  reader.Stop();
  close(fds[0]);
}

// A small generator for the cuts, seeded by the input, so a finding replays.
struct Cuts {
  std::uint32_t state;
  std::uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // Byte 0 sets how the stream is cut into reads, byte 1 how often a read is
  // followed by a pause; the rest is the stream.
  Cuts cuts{data[0] * 2654435761u + data[1]};
  const std::size_t longest_read = 1 + data[0] % 64;
  const unsigned pause_in_256 = data[1];
  const std::uint8_t* bytes = data + 2;
  const std::size_t n = size - 2;

  frontend::KeyParser parser;
  std::vector<KeyInput> got;
  std::vector<bool> pause_after(n, false);
  for (std::size_t at = 0; at < n;) {
    const std::size_t piece = std::min<std::size_t>(n - at, 1 + cuts.Next() % longest_read);
    parser.Feed({bytes + at, piece}, got);
    at += piece;
    if (at < n && cuts.Next() % 256 < pause_in_256) {
      parser.Flush(got);
      pause_after[at - 1] = true;
    }
  }
  parser.Flush(got);
  if (parser.Pending()) Fail("still holding bytes after the pause", 0);
  Compare(ReadStream(bytes, n, pause_after), got);

  // The reader sees the stream in one go: the same bytes with no pauses.
  std::vector<KeyInput> whole;
  frontend::KeyParser one_go;
  one_go.Feed({bytes, n}, whole);
  one_go.Flush(whole);
  Compare(ReadStream(bytes, n, std::vector<bool>(n, false)), whole);
  ThroughReader(bytes, n, whole);
  return 0;
}
