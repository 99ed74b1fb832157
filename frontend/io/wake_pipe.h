#pragma once
// A pipe that one thread writes a byte into to wake another from its poll.
// The byte says only that something happened; what happened, the woken
// thread looks up for itself.

namespace frontend {

class WakePipe {
 public:
  WakePipe() = default;
  WakePipe(const WakePipe&) = delete;
  WakePipe& operator=(const WakePipe&) = delete;
  ~WakePipe() { Close(); }

  // Makes the pipe, both ends closed on exec; `nonblocking` for one whose
  // writer must never wait (a full pipe already holds a wake-up, which is
  // all it says). False when it cannot be made.
  bool Open(bool nonblocking);
  // Closes both ends; safe to call twice.
  void Close();
  int read_fd() const { return fds_[0]; }
  int write_fd() const { return fds_[1]; }
  // Writes the byte, through interruptions.
  void Wake() const;
  // Empties a non-blocking pipe of the bytes that woke its reader.
  void Drain() const;

 private:
  int fds_[2] = {-1, -1};
};

}  // namespace frontend
