#include "frontend/io/key_reader.h"

#include <poll.h>
#include <pthread.h>

#include <cerrno>

namespace frontend {

void KeyReader::Start(pc::Machine& machine, int fd, bool parse_escapes, int output_fd) {
  machine_ = &machine;
  hang_up_.Watch(output_fd);
  if (!wake_.Open(false) ||
      !source_.Open(machine, fd, parse_escapes, [this](const std::vector<KeyInput>& inputs) { Deliver(inputs); })) {
    // Without a way to wake the thread it could not be stopped; the program
    // then runs without keys, as it would from an empty input.
    wake_.Close();
    machine.EndInput();
    return;
  }
  if (answer_cut_) source_.DropSequence();
  thread_ = std::thread([this] { Run(); });
  // Named, so that top -H and the tests can tell its time from the program's.
  pthread_setname_np(thread_.native_handle(), "keys");
}

void KeyReader::Stop() {
  if (thread_.joinable()) {
    wake_.Wake();
    thread_.join();
  }
  source_.Close();
  wake_.Close();
  screenshots_.Stop();
}

// A terminal's keys. Ctrl+C is the user reaching for the break and ends the
// program at once; a key that finds the queue full is lost. F12 is only
// counted here, so that a break typed behind a row of them is not held up
// by the files they write.
void KeyReader::Deliver(const std::vector<KeyInput>& inputs) {
  for (const KeyInput& input : inputs) {
    if (input.is_key && input.key == Key::F12) {
      screenshots_.Press(*machine_);
    } else if (input.is_key) {
      PressKey(*machine_, input.key);
    } else if (!suspend_key_.Take(input)) {
      machine_->TypeCode(input.code);
    }
  }
}

void KeyReader::Run() {
  Deliver(typed_ahead_);
  typed_ahead_.clear();
  for (;;) {
    // A descriptor of -1 is skipped by poll: the output when there is none
    // to watch, the input while it may not be read (key_source.h).
    pollfd fds[4] = {{}, {wake_.read_fd(), POLLIN, 0}, hang_up_.Poll(), {}};
    source_.Poll(fds[0], fds[3]);
    const int ready = poll(fds, 4, source_.Timeout());
    if (ready < 0) {
      if (errno == EINTR) continue;
      source_.End();
      return;
    }
    if (fds[1].revents != 0) return;  // stopping: the input may still be open
    hang_up_.Check(fds[2].revents, *machine_);
    // After the end of the input the thread goes on only to watch the output.
    if (!source_.Take(ready, fds[0].revents, fds[3].revents) && !hang_up_.Watching()) return;
  }
}

}  // namespace frontend
