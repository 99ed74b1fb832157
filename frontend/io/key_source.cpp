#include "frontend/io/key_source.h"

#include <unistd.h>

#include <cerrno>

#include "frontend/io/foreground.h"

namespace frontend {

// A byte refused is kept: the program's next key taken wakes the thread to
// try again (the room pipe). A Ctrl+C here is one more key of the script,
// queued behind those before it: a break when the program comes to read it.
void InputBytes::Queue(pc::Machine& machine) {
  while (from < to && machine.PushKey(bytes[from])) ++from;
}

bool KeySource::Open(pc::Machine& machine, int fd, bool parse_escapes, Deliver deliver) {
  machine_ = &machine;
  fd_ = fd;
  terminal_ = isatty(fd);
  background_ = false;
  parse_escapes_ = parse_escapes;
  deliver_ = std::move(deliver);
  read_.from = read_.to = 0;
  open_ = true;
  if (!room_.Open(true)) return false;
  if (!parse_escapes_) {
    // On the program's thread, under the queue's lock: one byte, never
    // blocking. A full pipe already holds a wake-up, which is all it says.
    machine.OnKeyRoom([fd = room_.write_fd()] {
      const char byte = 0;
      [[maybe_unused]] const ssize_t n = write(fd, &byte, 1);
    });
  }
  return true;
}

void KeySource::Close() {
  if (!parse_escapes_ && room_.write_fd() >= 0) machine_->OnKeyRoom(nullptr);
  room_.Close();
}

void KeySource::Poll(pollfd& input, pollfd& room) const {
  input = {open_ && !read_.Holding() && !background_ ? fd_ : -1, POLLIN, 0};
  room = {room_.read_fd(), POLLIN, 0};
}

void KeySource::End() {
  if (!open_) return;
  open_ = false;
  std::vector<KeyInput> inputs;
  parser_.Flush(inputs);
  deliver_(inputs);
  machine_->EndInput();
}

void KeySource::InBackground() {
  background_ = true;
  looks_ = 0;
  AskToStop(true);
}

bool KeySource::Take(int ready, short input_revents, short room_revents) {
  // Emptied before the bytes are offered again, so that a key taken after
  // they are refused leaves a wake-up for the next poll.
  if (room_revents != 0) room_.Drain();
  if (read_.Holding()) {
    read_.Queue(*machine_);
    return true;
  }
  if (!open_) return true;
  if (background_) {
    background_ = !InForeground(fd_) && CanStop();
    if (background_ && ++looks_ % LOOKS_BEFORE_ASKING_AGAIN == 0) AskToStop(true);
    return true;
  }
  std::vector<KeyInput> inputs;
  if (ready == 0) {
    parser_.Flush(inputs);
    deliver_(inputs);
    return true;
  }
  if (input_revents == 0) return true;
  // In an orphaned group, which no shell will bring back, the read says why
  // the terminal is not to be had.
  if (terminal_ && !InForeground(fd_) && CanStop()) {
    InBackground();
    return true;
  }
  ssize_t n = -1;
  if (!(input_revents & POLLNVAL)) n = read(fd_, read_.bytes, sizeof read_.bytes);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  // Sent to the background between the look and the read.
  if (n < 0 && errno == EIO && terminal_ && !InForeground(fd_) && CanStop()) {
    InBackground();
    return true;
  }
  if (n <= 0) {
    End();
    return false;
  }
  if (parse_escapes_) {
    parser_.Feed({read_.bytes, static_cast<std::size_t>(n)}, inputs);
    deliver_(inputs);
  } else {
    read_.from = 0;
    read_.to = static_cast<std::size_t>(n);
    read_.Queue(*machine_);
  }
  return true;
}

}  // namespace frontend
