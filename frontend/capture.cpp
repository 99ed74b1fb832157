/*
 * Wraps a front end so that screens are saved as numbered PNG files on their way to it. KeyWait
 * and Ended share one counter and save before they hand the call on. A failed save is reported and
 * the run continues. PrepareCaptureDir checks the directory beforehand, since WithCapture neither
 * creates nor tests it.
 */
#include "frontend/capture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frontend/file_write.h"
#include "frontend/png.h"
#include "frontend/reports.h"

namespace frontend {
namespace {

class CaptureHost final : public FrontEnd {
 public:
  CaptureHost(std::unique_ptr<FrontEnd> inner, std::string dir)
      : inner_(std::move(inner)), dir_(std::move(dir)) {}

  void Console(std::string_view cp437) override { inner_->Console(cp437); }
  void ModeSet(std::uint8_t mode) override { inner_->ModeSet(mode); }
  void KeyWait(const pc::ScreenState& screen) override {
    Save(screen);
    inner_->KeyWait(screen);
  }
  void Ended(const pc::ScreenState& screen) override {
    Save(screen);
    inner_->Ended(screen);
  }
  void Start(pc::Machine& machine) override { inner_->Start(machine); }
  void Stop() override { inner_->Stop(); }
  void EmergencyRestore() override { inner_->EmergencyRestore(); }

 private:
  void Save(const pc::ScreenState& screen) {
    char name[32];
    // Counting up first makes the first name 01.png. The number is used up even if the save fails,
    // so later files keep their places.
    std::snprintf(name, sizeof name, "%02d.png", ++waits_);
    const std::string path = dir_ + "/" + name;
    const std::vector<std::uint8_t> bytes = EncodePng(screen);
    // An empty buffer is how a failed encoding shows here, so no file is opened for it.
    const std::string error = bytes.empty() ? std::string("the PNG could not be encoded")
                                            : WriteFileBytes(path, bytes, FileMode::REPLACE);
    if (!error.empty()) {
      Report("capture not saved to " + path + ": " + error);
    }
  }

  std::unique_ptr<FrontEnd> inner_;
  std::string dir_;
  int waits_ = 0;
};

}  // namespace

std::string PrepareCaptureDir(const std::string& dir) {
  // The search for a slash starts at 1, so the root of an absolute path is not tried as an empty
  // name: "/tmp/a" makes "/tmp", then "/tmp/a".
  if (dir.empty()) return "--capture needs a directory";
  // mkdir -p: make each missing ancestor in turn, then the directory itself.
  for (std::size_t slash = dir.find('/', 1); ; slash = dir.find('/', slash + 1)) {
    const std::string part = dir.substr(0, slash);
    // EEXIST is accepted for a plain file too, which is why the finished path is still checked
    // with stat below.
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
      return "cannot create capture directory " + part + ": " + std::strerror(errno);
    }
    if (slash == std::string::npos) break;
  }
  struct stat info {};
  if (::stat(dir.c_str(), &info) != 0) {
    return "cannot use capture directory " + dir + ": " + std::strerror(errno);
  }
  if (!S_ISDIR(info.st_mode)) return "capture directory " + dir + " is not a directory";
  // Creating files in a directory takes search permission as well as write permission.
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    return "capture directory " + dir + " is not writable: " + std::strerror(errno);
  }
  return {};
}

std::unique_ptr<FrontEnd> WithCapture(std::unique_ptr<FrontEnd> inner, const std::string& dir) {
  return std::make_unique<CaptureHost>(std::move(inner), dir);
}

}  // namespace frontend
