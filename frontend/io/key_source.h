#pragma once
// Standard input's bytes as keys, read on the key reader's thread
// (key_reader.h) whenever its poll says they have come. From a terminal (in
// raw mode) the bytes go through the escape parser, and the keys to the
// reader, which knows what each one does. From a file or a pipe the bytes
// are the key codes as they stand, queued straight into the machine.
//
// The queue holds a few keys only (pc::DosConsole::TYPE_AHEAD_KEYS), so what
// happens when it is full depends on who types. A file or a pipe is a
// script: every byte counts, so what was read stays here, no more is read,
// and the thread sleeps until the program takes a key (the room pipe);
// memory stays flat and no core spins, however much input waits. A terminal
// is a person: reading goes on, so that Ctrl+C still breaks at once, and
// the keys typed or pasted beyond the buffer are lost, as on a PC.
//
// A terminal is read only while the job is in its foreground: in the
// background the reader asks for the stop the terminal would have made
// (foreground.h), and reads on once the job is brought back.

#include <poll.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "frontend/io/key_parser.h"
#include "frontend/io/wake_pipe.h"
#include "pc/machine.h"

namespace frontend {

// The bytes of one read. What a file or a pipe gave and the queue had no
// room for waits here: bytes [from, to) are still to be queued.
struct InputBytes {
  std::uint8_t bytes[256] = {};
  std::size_t from = 0;
  std::size_t to = 0;

  bool Holding() const { return from < to; }
  // Queues as much of what is held as the queue takes.
  void Queue(pc::Machine& machine);
};

class KeySource {
 public:
  using Deliver = std::function<void(const std::vector<KeyInput>& inputs)>;

  KeySource() = default;
  KeySource(const KeySource&) = delete;
  KeySource& operator=(const KeySource&) = delete;
  ~KeySource() { Close(); }

  // Readies `fd` to be read into `machine`; `parse_escapes` for a
  // terminal's bytes, whose keys go to `deliver`. False when it cannot
  // be read, for want of a pipe.
  bool Open(pc::Machine& machine, int fd, bool parse_escapes, Deliver deliver);
  // From a terminal: the first bytes to come are the rest of a sequence that
  // is no key, dropped up to its final byte (KeyParser::DropSequence).
  void DropSequence() { parser_.DropSequence(); }
  // Once the thread has ended: the machine makes no more calls to the room
  // pipe after this. Safe to call twice.
  void Close();

  // The entries for poll: the input, skipped while bytes read from it wait
  // for room in the queue and once it has ended; the room pipe.
  void Poll(pollfd& input, pollfd& room) const;
  // How long poll may sleep: in the background, until it is time to look
  // again; a short pause while an Esc may still begin a sequence; else
  // until something comes.
  int Timeout() const { return background_ ? BACKGROUND_LOOK_MS : parser_.Pending() ? ESCAPE_PAUSE_MS : -1; }
  // Takes what poll found (`ready` its count, the entries' revents). False
  // when the input has ended just now.
  bool Take(int ready, short input_revents, short room_revents);
  // The end of the input, or it cannot be read (closed, an error): the keys
  // still held in the parser are delivered and the machine told no more
  // will come, so every key wait passes. Once only; safe to call again.
  void End();

 private:
  // Whether the job is in the terminal's foreground again, looked at this
  // often while it is not; every so many looks with it still there, the
  // stop is asked for again, should the last ask have been lost.
  static constexpr int BACKGROUND_LOOK_MS = 100;
  static constexpr int LOOKS_BEFORE_ASKING_AGAIN = 10;
  // The input is a terminal, and the job in its background: asks to stop.
  void InBackground();

  pc::Machine* machine_ = nullptr;
  int fd_ = -1;
  bool terminal_ = false;    // the input is a terminal
  bool background_ = false;  // and the job is in its background: not read
  int looks_ = 0;            // at the foreground, since the stop was asked for
  bool parse_escapes_ = false;
  bool open_ = false;  // the input has not ended
  Deliver deliver_;
  KeyParser parser_;
  InputBytes read_;
  WakePipe room_;  // a byte here: the program took a key from a full queue
};

}  // namespace frontend
