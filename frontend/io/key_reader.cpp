#include "frontend/io/key_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "frontend/io/keys.h"
#include "pc/exit_status.h"

namespace frontend {

namespace {

void CloseBoth(int (&fds)[2]) {
  for (int& fd : fds) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

// Empties a non-blocking pipe of the bytes that signalled it.
void Drain(int fd) {
  char bytes[64];
  while (read(fd, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

void KeyReader::Start(pc::Machine& machine, int fd, bool parse_escapes, int output_fd) {
  machine_ = &machine;
  fd_ = fd;
  parse_escapes_ = parse_escapes;
  output_fd_ = output_fd;
  held_from_ = held_to_ = 0;
  if (pipe2(wake_, O_CLOEXEC) != 0 || pipe2(room_, O_CLOEXEC | O_NONBLOCK) != 0) {
    // Without a way to wake the thread it could not be stopped; the program
    // then runs without keys, as it would from an empty input.
    CloseBoth(wake_);
    machine.EndInput();
    return;
  }
  if (!parse_escapes_) {
    // On the program's thread, under the queue's lock: one byte, never
    // blocking. A full pipe already holds a wake-up, which is all it says.
    machine.OnKeyRoom([fd = room_[1]] {
      const char byte = 0;
      [[maybe_unused]] const ssize_t n = write(fd, &byte, 1);
    });
  }
  thread_ = std::thread([this] { Run(); });
  // Named, so that top -H and the tests can tell its time from the program's.
  pthread_setname_np(thread_.native_handle(), "keys");
}

void KeyReader::Stop() {
  if (thread_.joinable()) {
    const char byte = 0;
    while (write(wake_[1], &byte, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
  }
  // Once this returns the machine makes no more calls to the pipe.
  if (!parse_escapes_ && room_[1] >= 0) machine_->OnKeyRoom(nullptr);
  CloseBoth(wake_);
  CloseBoth(room_);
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
    } else if (input.code == suspend_code_) {
      kill(getpid(), SIGTSTP);
    } else {
      machine_->TypeCode(input.code);
    }
  }
}

// Queues as much of what a file or a pipe gave as the queue takes. A byte
// refused is kept: the program's next key taken wakes the thread to try
// again (the room pipe). A Ctrl+C here is one more key of the script,
// queued behind those before it: a break when the program comes to read it.
void KeyReader::QueueHeld() {
  while (held_from_ < held_to_ && machine_->PushKey(buffer_[held_from_])) ++held_from_;
}

void KeyReader::EndOfInput() {
  std::vector<KeyInput> inputs;
  parser_.Flush(inputs);
  Deliver(inputs);
  machine_->EndInput();
}

void KeyReader::Run() {
  Deliver(typed_ahead_);
  typed_ahead_.clear();
  std::vector<KeyInput> inputs;
  bool input_open = true;
  for (;;) {
    // A descriptor of -1 is skipped by poll: the input while bytes read
    // from it wait for room in the queue, and once it has ended; the
    // output when there is none to watch.
    const bool holding = held_from_ < held_to_;
    pollfd fds[4] = {{input_open && !holding ? fd_ : -1, POLLIN, 0},
                     {wake_[0], POLLIN, 0},
                     {output_fd_, 0, 0},
                     {room_[0], POLLIN, 0}};
    const int timeout = parser_.Pending() ? ESCAPE_PAUSE_MS : -1;
    const int ready = poll(fds, 4, timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      if (input_open) EndOfInput();
      return;
    }
    if (fds[1].revents != 0) return;  // stopping: the input may still be open
    if (fds[2].revents & (POLLERR | POLLHUP | POLLNVAL)) {
      machine_->Break(pc::EXIT_CONSOLE_LOST);
      output_fd_ = -1;
    }
    // Emptied before the bytes are offered again, so that a key taken after
    // they are refused leaves a wake-up for the next poll.
    if (fds[3].revents != 0) Drain(room_[0]);
    if (holding) {
      QueueHeld();
      continue;
    }
    if (!input_open) continue;
    inputs.clear();
    if (ready == 0) {
      parser_.Flush(inputs);
      Deliver(inputs);
      continue;
    }
    if (fds[0].revents == 0) continue;
    ssize_t n = -1;
    if (!(fds[0].revents & POLLNVAL)) n = read(fd_, buffer_, sizeof buffer_);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      // The end of the input, or it cannot be read (closed, an error): no more keys.
      input_open = false;
      EndOfInput();
      if (output_fd_ < 0) return;
      continue;
    }
    if (parse_escapes_) {
      parser_.Feed({buffer_, static_cast<std::size_t>(n)}, inputs);
      Deliver(inputs);
    } else {
      held_from_ = 0;
      held_to_ = static_cast<std::size_t>(n);
      QueueHeld();
    }
  }
}

}  // namespace frontend
