#include "frontend/io/captures.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frontend/io/file_write.h"
#include "frontend/io/notices.h"
#include "frontend/io/png.h"
#include "pc/exit_status.h"

namespace frontend {
namespace {

// The directory the captures go to, and how they have fared.
class CaptureDir {
 public:
  CaptureDir(std::string dir, int dir_fd) : dir_(std::move(dir)), dir_fd_(dir_fd) {}
  ~CaptureDir() { ::close(dir_fd_); }
  CaptureDir(const CaptureDir&) = delete;
  CaptureDir& operator=(const CaptureDir&) = delete;

  // `screen` as the next capture; a failure is said, and remembered.
  void Save(const pc::ScreenState& screen) {
    char name[32];
    std::snprintf(name, sizeof name, "%02d.png", ++waits_);
    const std::vector<std::uint8_t> bytes = EncodePng(screen);
    std::string error = "the PNG could not be encoded";
    if (!bytes.empty()) {
      PendingFile file(dir_fd_, bytes);
      error = file.Error();
      if (error.empty()) {
        if (const int failure = file.Name(name, FileMode::REPLACE); failure != 0) error = std::strerror(failure);
      }
    }
    if (!error.empty()) {
      failed_ = true;
      Notice("capture not saved to " + Printable(dir_) + "/" + name + ": " + error);
    }
  }
  // Some capture of the run could not be saved.
  bool Failed() const { return failed_; }

 private:
  std::string dir_;
  int dir_fd_;
  int waits_ = 0;
  bool failed_ = false;
};

class CaptureHost final : public FrontEnd {
 public:
  CaptureHost(std::unique_ptr<FrontEnd> inner, std::string dir, int dir_fd)
      : inner_(std::move(inner)), captures_(std::move(dir), dir_fd) {}

  void Console(std::string_view cp437) override { inner_->Console(cp437); }
  void ModeSet(std::uint8_t mode) override { inner_->ModeSet(mode); }
  void KeyWait(const pc::ScreenState& screen) override {
    captures_.Save(screen);
    inner_->KeyWait(screen);
  }
  void Ended(const pc::ScreenState& screen) override {
    captures_.Save(screen);
    inner_->Ended(screen);
  }
  void Start(pc::Machine& machine) override { inner_->Start(machine); }
  void Stop() override { inner_->Stop(); }
  void EmergencyRestore() override { inner_->EmergencyRestore(); }
  void Suspend() override { inner_->Suspend(); }
  void Resume() override { inner_->Resume(); }
  int FailureStatus() const override {
    if (const int status = inner_->FailureStatus(); status != 0) return status;
    return captures_.Failed() ? pc::EXIT_CAPTURE_FAILED : 0;
  }

 private:
  std::unique_ptr<FrontEnd> inner_;
  CaptureDir captures_;
};

}  // namespace

int OpenCaptureDir(const std::string& dir, std::string& error) {
  if (dir.empty()) {
    error = "--capture needs a directory";
    return -1;
  }
  // mkdir -p: make each missing ancestor in turn, then the directory itself.
  for (std::size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
    const std::string part = dir.substr(0, slash);
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
      error = "cannot create capture directory " + Printable(part) + ": " + std::strerror(errno);
      return -1;
    }
    if (slash == std::string::npos) break;
  }
  struct stat info {};
  if (::lstat(dir.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    error = "capture directory " + Printable(dir) + " is a symbolic link (name the directory it points to)";
    return -1;
  }
  // Opened once, not followed if it has become a link since: every capture
  // of the run then goes into this one directory, whatever its name comes
  // to mean meanwhile. Opened to read where it can be, so that it can be
  // locked; a directory that may be written but not listed is used unlocked.
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) fd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    error = errno == ENOTDIR ? "capture directory " + Printable(dir) + " is not a directory"
                             : "cannot use capture directory " + Printable(dir) + ": " + std::strerror(errno);
    return -1;
  }
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    error = "capture directory " + Printable(dir) + " is not writable: " + std::strerror(errno);
    ::close(fd);
    return -1;
  }
  // Two runs into one directory would number their files over each other's:
  // the directory itself is the lock, held while its descriptor is open,
  // and let go by the kernel however the run ends. (A lock file would stay
  // behind among the captures.) Where the file system has no locks, the
  // run goes on without.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    error = "capture directory " + Printable(dir) +
            " is in use by another run now: name another directory, or wait for that run to end";
    ::close(fd);
    return -1;
  }
  return fd;
}

std::unique_ptr<FrontEnd> WithCaptures(std::unique_ptr<FrontEnd> inner, const std::string& dir, int dir_fd) {
  return std::make_unique<CaptureHost>(std::move(inner), dir, dir_fd);
}

}  // namespace frontend
