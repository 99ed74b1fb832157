#pragma once
// Writing that must not be cut short: every byte of a buffer (WriteAll),
// and whole files written the safe way, for the screenshots and the captures.
// The bytes go to a new file of a temporary name in the directory, created
// with O_EXCL and O_NOFOLLOW (so no link is followed and no file that is
// there is touched), are written in full and flushed to the disk, and only
// then is the file given its name. A name is thus either the whole new file
// or what it was before: never part of one, never the target of a link.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace frontend {

// Every byte of `bytes` to `fd`, through interruptions and short writes.
// Returns 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view bytes);

enum class FileMode {
  CREATE_NEW,  // fail with EEXIST rather than take a name that is there
  REPLACE,     // take the name whatever holds it: a file, or a link (the link itself, its target untouched)
};

// A file written in full under a temporary name, waiting for its own.
class PendingFile {
 public:
  // Writes `bytes` to a new file in the directory `dir_fd` (AT_FDCWD for the working directory).
  PendingFile(int dir_fd, std::span<const std::uint8_t> bytes);
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  // Removes the file again unless it was given its name.
  ~PendingFile();

  // Why the file could not be written (strerror's words), or empty.
  const std::string& Error() const { return error_; }

  // Gives the file `name` in its directory. Returns 0, or the errno of the
  // failure (EEXIST when CREATE_NEW finds the name taken: the file waits,
  // and may be given another name).
  int Name(const std::string& name, FileMode mode);

 private:
  int dir_fd_;
  std::string temporary_;  // empty once named, or when nothing was written
  std::string error_;
};

}  // namespace frontend
