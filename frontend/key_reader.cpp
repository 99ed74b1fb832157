#include "frontend/key_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "frontend/keys.h"
#include "pc/exit_status.h"

namespace frontend {

void KeyReader::Start(pc::Machine& machine, int fd, bool parse_escapes, int output_fd) {
  machine_ = &machine;
  fd_ = fd;
  parse_escapes_ = parse_escapes;
  output_fd_ = output_fd;
  if (pipe2(wake_, O_CLOEXEC) != 0) {
    // Without a way to wake the thread it could not be stopped; the program
    // then runs without keys, as it would from an empty input.
    machine.EndInput();
    return;
  }
  thread_ = std::thread([this] { Run(); });
}

void KeyReader::Stop() {
  if (thread_.joinable()) {
    const char byte = 0;
    while (write(wake_[1], &byte, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
  }
  for (int& fd : wake_) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  screenshots_.Stop();
}

// From a terminal, Ctrl+C is the user reaching for the break and ends the
// program at once. From a file or a pipe it is one more key of the script,
// queued behind those before it: a break when the program comes to read it.
void KeyReader::Deliver(const std::vector<KeyInput>& inputs) {
  for (const KeyInput& input : inputs) {
    if (input.is_key && input.key == Key::F12) {
      screenshots_.Press(*machine_);
    } else if (input.is_key) {
      PressKey(*machine_, input.key);
    } else if (parse_escapes_ && input.code == suspend_code_) {
      kill(getpid(), SIGTSTP);
    } else if (parse_escapes_) {
      TypeCode(*machine_, input.code);
    } else {
      machine_->PushKey(input.code);
    }
  }
}

void KeyReader::EndOfInput() {
  std::vector<KeyInput> inputs;
  parser_.Flush(inputs);
  Deliver(inputs);
  machine_->EndInput();
}

void KeyReader::Run() {
  std::vector<KeyInput> inputs;
  std::uint8_t buffer[256];
  bool input_open = true;
  for (;;) {
    // A descriptor of -1 is skipped by poll: the input once it has ended,
    // the output when there is none to watch.
    pollfd fds[3] = {{input_open ? fd_ : -1, POLLIN, 0}, {wake_[0], POLLIN, 0}, {output_fd_, 0, 0}};
    const int timeout = parser_.Pending() ? ESCAPE_PAUSE_MS : -1;
    const int ready = poll(fds, 3, timeout);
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
    if (!input_open) continue;
    inputs.clear();
    if (ready == 0) {
      parser_.Flush(inputs);
      Deliver(inputs);
      continue;
    }
    if (fds[0].revents == 0) continue;
    ssize_t n = -1;
    if (!(fds[0].revents & POLLNVAL)) n = read(fd_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      // The end of the input, or it cannot be read (closed, an error): no more keys.
      input_open = false;
      EndOfInput();
      if (output_fd_ < 0) return;
      continue;
    }
    if (parse_escapes_) {
      parser_.Feed({buffer, static_cast<std::size_t>(n)}, inputs);
    } else {
      for (ssize_t i = 0; i < n; ++i) inputs.push_back(KeyInput::Code(buffer[i]));
    }
    Deliver(inputs);
  }
}

}  // namespace frontend
