#pragma once
// The thread that reads standard input into the machine's key queue, shared
// by the front ends. It does its jobs on one poll, each job a part of its
// own: the input's bytes as keys (key_source.h), F12's screenshots on a
// thread of their own (screenshot_queue.h), the terminal's suspend character
// (suspend_key.h), and, where it is asked to, standard output watched for a
// hang-up (hang_up_watch.h).

#include <cstdint>
#include <thread>
#include <vector>

#include "frontend/io/hang_up_watch.h"
#include "frontend/io/key_source.h"
#include "frontend/io/keys.h"
#include "frontend/io/screenshot_queue.h"
#include "frontend/io/suspend_key.h"
#include "frontend/io/wake_pipe.h"
#include "pc/machine.h"

namespace frontend {

class KeyReader {
 public:
  KeyReader() = default;
  KeyReader(const KeyReader&) = delete;
  KeyReader& operator=(const KeyReader&) = delete;
  ~KeyReader() { Stop(); }

  // Starts reading `fd`; `parse_escapes` for a terminal's bytes. With an
  // `output_fd` the thread also watches it, and once its reader has gone (a
  // pipe closed at the far end) ends the program as a failed write would
  // (pc::EXIT_CONSOLE_LOST), without waiting for the next text, which may be
  // a whole pass away.
  void Start(pc::Machine& machine, int fd, bool parse_escapes, int output_fd = -1);
  // From a terminal, `code` (the terminal's suspend character, Ctrl+Z as a
  // rule) suspends the process, as the terminal would in cooked mode. Before
  // Start.
  void SuspendOn(std::uint8_t code) { suspend_key_.Set(code); }
  // From a terminal, keys the front end read itself before the reader
  // began (while it waited for the terminal to answer a question): the
  // thread delivers them first, as if it had read them. With `answer_cut`
  // the answer had begun but not ended: its rest is dropped as it comes.
  // Before Start.
  void TypedAhead(std::vector<KeyInput> inputs, bool answer_cut) {
    typed_ahead_ = std::move(inputs);
    answer_cut_ = answer_cut;
  }
  // Ends the thread promptly, wherever it is; safe to call twice.
  void Stop();

 private:
  void Run();
  void Deliver(const std::vector<KeyInput>& inputs);

  pc::Machine* machine_ = nullptr;
  std::vector<KeyInput> typed_ahead_;  // delivered first
  bool answer_cut_ = false;            // the rest of an answer comes first, to be dropped
  KeySource source_;
  HangUpWatch hang_up_;
  SuspendKey suspend_key_;
  ScreenshotQueue screenshots_;
  WakePipe wake_;  // a byte here stops the thread
  std::thread thread_;
};

}  // namespace frontend
