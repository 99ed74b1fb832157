// Screenshots and --capture: where the PNGs go, the names they take, and
// what is said on standard error when they cannot be written.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/io/captures.h"
#include "frontend/io/notices.h"
#include "frontend/io/screenshot.h"
#include "pc/exit_status.h"
#include "tests/frontend/png_decode.h"

namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "vgapoly-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Runs in `dir` for the length of a test, then goes back.
class InDirectory {
 public:
  explicit InDirectory(const fs::path& dir) : previous_(fs::current_path()) { fs::current_path(dir); }
  ~InDirectory() { fs::current_path(previous_); }

 private:
  fs::path previous_;
};

pc::ScreenState Mode13h(std::uint8_t first_pixel) {
  pc::ScreenState screen;
  screen.mode = pc::MODE_13H;
  screen.frame[0] = first_pixel;
  return screen;
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names in `dir`, hidden ones (a file half written) included.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// OpenCaptureDir's verdict on `dir`: empty when it can be used.
std::string Prepare(const fs::path& dir) {
  std::string error;
  const int fd = frontend::OpenCaptureDir(dir.string(), error);
  if (fd >= 0) ::close(fd);
  return error;
}

std::unique_ptr<frontend::FrontEnd> Capturing(std::unique_ptr<frontend::FrontEnd> inner, const fs::path& dir) {
  std::string error;
  const int fd = frontend::OpenCaptureDir(dir.string(), error);
  EXPECT_EQ(error, "");
  return frontend::WithCaptures(std::move(inner), dir.string(), fd);
}

TEST(ScreenshotTest, TakesTheFirstFreeNameAndNeverOverwrites) {
  TempDir dir;
  InDirectory here(dir.path());
  std::ofstream(dir.path() / "vgapoly-0001.png") << "keep";
  std::ofstream(dir.path() / "vgapoly-0003.png") << "keep too";

  testing::internal::CaptureStderr();
  frontend::SaveScreenshot(Mode13h(7));
  frontend::SaveScreenshot(Mode13h(9));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "vgapoly: screenshot saved to vgapoly-0002.png\n"
            "vgapoly: screenshot saved to vgapoly-0004.png\n");

  EXPECT_EQ(Contents(dir.path() / "vgapoly-0001.png"), "keep");
  EXPECT_EQ(Contents(dir.path() / "vgapoly-0003.png"), "keep too");
  const auto second = testing_png::DecodePng(testing_png::ReadFile("vgapoly-0002.png"));
  const auto fourth = testing_png::DecodePng(testing_png::ReadFile("vgapoly-0004.png"));
  ASSERT_EQ(second.error, "");
  ASSERT_EQ(fourth.error, "");
  EXPECT_EQ(second.pixels[0], 7);
  EXPECT_EQ(fourth.pixels[0], 9);
}

// vgapoly-toolkit's screenshots and messages carry its own name.
TEST(ScreenshotTest, TheCommandsNameNamesTheFileAndBeginsTheMessage) {
  TempDir dir;
  InDirectory here(dir.path());
  std::ofstream(dir.path() / "vgapoly-0001.png") << "the demo's";
  frontend::SetCommandName("vgapoly-toolkit");
  testing::internal::CaptureStderr();
  frontend::SaveScreenshot(Mode13h(7));
  const std::string said = testing::internal::GetCapturedStderr();
  frontend::SetCommandName("vgapoly");
  EXPECT_EQ(said, "vgapoly-toolkit: screenshot saved to vgapoly-toolkit-0001.png\n");
  EXPECT_EQ(Contents(dir.path() / "vgapoly-0001.png"), "the demo's");
  EXPECT_EQ(testing_png::DecodePng(testing_png::ReadFile("vgapoly-toolkit-0001.png")).error, "");
}

// A name taken by a link, even one to nowhere, is taken: nothing is
// written through it. The next shot goes on from the last name taken, and
// does not look at the names before it again.
TEST(ScreenshotTest, FollowsNoLinkAndGoesOnFromTheLastNameTaken) {
  TempDir dir;
  InDirectory here(dir.path());
  fs::create_symlink(dir.path() / "nowhere", dir.path() / "vgapoly-0001.png");
  fs::create_symlink(dir.path() / "victim", dir.path() / "vgapoly-0002.png");
  std::ofstream(dir.path() / "victim") << "precious";

  testing::internal::CaptureStderr();
  frontend::SaveScreenshot(Mode13h(7));
  fs::remove(dir.path() / "vgapoly-0001.png");
  frontend::SaveScreenshot(Mode13h(9));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "vgapoly: screenshot saved to vgapoly-0003.png\n"
            "vgapoly: screenshot saved to vgapoly-0004.png\n");
  EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
  EXPECT_EQ(Contents(dir.path() / "victim"), "precious");
  EXPECT_EQ(Names(dir.path()),
            (std::vector<std::string>{"vgapoly-0002.png", "vgapoly-0003.png", "vgapoly-0004.png", "victim"}));
}

TEST(ScreenshotTest, AFailureIsReportedWithItsReason) {
  TempDir dir;
  const fs::path gone = dir.path() / "gone";
  fs::create_directory(gone);
  InDirectory here(gone);
  fs::remove(gone);  // the working directory no longer exists: nothing can be created in it

  testing::internal::CaptureStderr();
  frontend::SaveScreenshot(Mode13h(1));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "vgapoly: screenshot not saved to vgapoly-0001.png: No such file or directory\n");
}

class RecordingFrontEnd : public frontend::FrontEnd {
 public:
  explicit RecordingFrontEnd(std::vector<std::string>& log) : log_(log) {}
  void Console(std::string_view cp437) override { log_.push_back("console " + std::string(cp437)); }
  void ModeSet(std::uint8_t mode) override { log_.push_back("mode " + std::to_string(mode)); }
  void KeyWait(const pc::ScreenState& screen) override { log_.push_back("wait " + std::to_string(screen.frame[0])); }
  void Ended(const pc::ScreenState& screen) override { log_.push_back("ended " + std::to_string(screen.frame[0])); }
  void Start(pc::Machine&) override { log_.push_back("start"); }
  void Stop() override { log_.push_back("stop"); }
  void EmergencyRestore() override { log_.push_back("restore"); }

 private:
  std::vector<std::string>& log_;
};

// The final screen of a run that went to its end is numbered after the key waits.
TEST(CaptureTest, EveryKeyWaitAndTheEndLeaveANumberedPngAndEveryCallPassesThrough) {
  TempDir dir;
  std::vector<std::string> log;
  auto host = Capturing(std::make_unique<RecordingFrontEnd>(log), dir.path());
  host->Start(pc::TheMachine());
  host->Console("hello");
  host->ModeSet(pc::MODE_13H);
  for (int wait = 1; wait <= 100; ++wait) host->KeyWait(Mode13h(static_cast<std::uint8_t>(wait)));
  host->Ended(Mode13h(250));
  host->Stop();
  host->EmergencyRestore();

  ASSERT_EQ(log.size(), 106u);
  EXPECT_EQ(log[0], "start");
  EXPECT_EQ(log[1], "console hello");
  EXPECT_EQ(log[2], "mode 19");
  EXPECT_EQ(log[3], "wait 1");
  EXPECT_EQ(log[103], "ended 250");
  EXPECT_EQ(log[104], "stop");
  EXPECT_EQ(log[105], "restore");

  for (const auto& [name, first_pixel] :
       {std::pair{"01.png", 1}, {"02.png", 2}, {"99.png", 99}, {"100.png", 100}, {"101.png", 250}}) {
    const auto decoded = testing_png::DecodePng(testing_png::ReadFile((dir.path() / name).string()));
    ASSERT_EQ(decoded.error, "") << name;
    EXPECT_EQ(decoded.pixels[0], first_pixel) << name;
  }
  EXPECT_FALSE(fs::exists(dir.path() / "001.png"));
  EXPECT_FALSE(fs::exists(dir.path() / "102.png"));
  EXPECT_EQ(host->FailureStatus(), 0);
}

// Someone who can write into the directory has put links there by the
// names to come: each is replaced by the capture, and what it pointed at is
// neither written nor made.
TEST(CaptureTest, ALinkByTheNameIsReplacedAndWhatItPointsAtIsLeftAlone) {
  TempDir dir;
  const fs::path shots = dir.path() / "shots";
  fs::create_directory(shots);
  std::ofstream(dir.path() / "victim") << "precious";
  fs::create_symlink(dir.path() / "victim", shots / "01.png");
  fs::create_symlink(dir.path() / "nowhere", shots / "02.png");
  std::vector<std::string> log;
  auto host = Capturing(std::make_unique<RecordingFrontEnd>(log), shots);
  host->KeyWait(Mode13h(1));
  host->KeyWait(Mode13h(2));

  EXPECT_EQ(Contents(dir.path() / "victim"), "precious");
  EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
  EXPECT_EQ(Names(shots), (std::vector<std::string>{"01.png", "02.png"}));
  for (const auto& [name, first_pixel] : {std::pair{"01.png", 1}, {"02.png", 2}}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(shots / name))) << name;
    EXPECT_EQ(testing_png::DecodePng(testing_png::ReadFile((shots / name).string())).pixels[0], first_pixel);
  }
}

// A capture that cannot be written (here: past the file size limit, as on a
// full disk) keeps the file of an earlier run, leaves no part of itself, is
// reported, and the run owns up to it at the end.
TEST(CaptureTest, AFailedCaptureKeepsTheOldFileAndMarksTheRun) {
  TempDir dir;
  std::ofstream(dir.path() / "01.png") << "an earlier run's";
  std::vector<std::string> log;
  auto host = Capturing(std::make_unique<RecordingFrontEnd>(log), dir.path());
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  signal(SIGXFSZ, SIG_IGN);  // as the host has it blocked: the write says EFBIG
  rlimit small = saved;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  testing::internal::CaptureStderr();
  host->KeyWait(Mode13h(1));
  const std::string reported = testing::internal::GetCapturedStderr();
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, SIG_DFL);

  EXPECT_EQ(reported, "vgapoly: capture not saved to " + dir.path().string() + "/01.png: File too large\n");
  EXPECT_EQ(Contents(dir.path() / "01.png"), "an earlier run's");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"01.png"});
  EXPECT_EQ(host->FailureStatus(), pc::EXIT_CAPTURE_FAILED);
}

TEST(CaptureTest, AWriteFailureIsReportedAndTheRunGoesOn) {
  TempDir dir;
  const fs::path target = dir.path() / "shots";
  std::vector<std::string> log;
  auto host = Capturing(std::make_unique<RecordingFrontEnd>(log), target);
  fs::remove(target);

  testing::internal::CaptureStderr();
  host->KeyWait(Mode13h(1));
  host->KeyWait(Mode13h(2));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "vgapoly: capture not saved to " + target.string() +
                                                        "/01.png: No such file or directory\n"
                                                        "vgapoly: capture not saved to " +
                                                        target.string() + "/02.png: No such file or directory\n");
  EXPECT_EQ(log, (std::vector<std::string>{"wait 1", "wait 2"}));
  EXPECT_EQ(host->FailureStatus(), pc::EXIT_CAPTURE_FAILED);
}

TEST(CaptureTest, PrepareMakesMissingDirectoriesAndRefusesWhatCannotHoldFiles) {
  TempDir dir;
  const fs::path nested = dir.path() / "a" / "b" / "c";
  EXPECT_EQ(Prepare(nested), "");
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_EQ(Prepare(nested.string() + "/"), "");  // there already: fine

  const fs::path file = dir.path() / "file";
  std::ofstream(file) << "x";
  EXPECT_EQ(Prepare(file), "capture directory " + file.string() + " is not a directory");
  EXPECT_EQ(Prepare(file / "sub"), "cannot create capture directory " + (file / "sub").string() + ": Not a directory");
  EXPECT_EQ(Prepare(""), "--capture needs a directory");
  const fs::path link = dir.path() / "link";
  fs::create_directory_symlink(nested, link);
  EXPECT_EQ(Prepare(link),
            "capture directory " + link.string() + " is a symbolic link (name the directory it points to)");

  if (::geteuid() != 0) {  // root writes anywhere; the check means something only for others
    const fs::path locked = dir.path() / "locked";
    fs::create_directory(locked);
    ::chmod(locked.c_str(), 0555);
    EXPECT_EQ(Prepare(locked), "capture directory " + locked.string() + " is not writable: Permission denied");
    ::chmod(locked.c_str(), 0755);
  }
}

// One run at a time into a directory: a second is refused while the
// first holds it (a second process opens it as this one does, to its own
// open file), and takes it once the first has let go.
TEST(CaptureTest, ADirectoryInUseByAnotherRunIsRefusedUntilItEnds) {
  TempDir dir;
  std::string error;
  const int first = frontend::OpenCaptureDir(dir.path().string(), error);
  ASSERT_GE(first, 0) << error;
  EXPECT_EQ(Prepare(dir.path()), "capture directory " + dir.path().string() +
                                     " is in use by another run now: name another directory, or wait for that run "
                                     "to end");
  ::close(first);
  EXPECT_EQ(Prepare(dir.path()), "");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{}) << "the lock leaves nothing in the directory";
}

}  // namespace
