// The console's transcript, and how the keys reach the machine.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "frontend/io/key_reader.h"
#include "frontend/io/keys.h"
#include "frontend/io/notices.h"
#include "frontend/io/transcript.h"
#include "pc/exit_status.h"
#include "pc/machine.h"

namespace frontend {
namespace {

struct Pipe {
  int read_end = -1;
  int write_end = -1;
  Pipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) == 0) {
      read_end = fds[0];
      write_end = fds[1];
    }
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  void CloseRead() {
    if (read_end >= 0) close(read_end);
    read_end = -1;
  }
  void CloseWrite() {
    if (write_end >= 0) close(write_end);
    write_end = -1;
  }
  std::string Drain() {
    CloseWrite();
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(read_end, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }
};

// Standard error into a file of its own while it lives; Take gives it back
// and returns what was written.
class StderrInFile {
 public:
  StderrInFile() : log_(std::tmpfile()) {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    if (log_ != nullptr) dup2(fileno(log_), STDERR_FILENO);
  }
  ~StderrInFile() { Take(); }
  int fd() const { return log_ != nullptr ? fileno(log_) : -1; }
  std::string Take() {
    if (log_ == nullptr) return {};
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    std::string text(4096, '\0');
    text.resize(static_cast<std::size_t>(std::max<ssize_t>(0, pread(fileno(log_), text.data(), text.size(), 0))));
    std::fclose(log_);
    log_ = nullptr;
    return text;
  }

 private:
  FILE* log_;
  int saved_ = -1;
};

TEST(Transcript, EachScreenStartsOnALineOfItsOwn) {
  Pipe out;
  {
    Transcript transcript(out.write_end);
    transcript.ModeSet();  // nothing written yet: already at a line start
    transcript.Console("Take a look.....\n");
    transcript.ModeSet();  // after a newline: none added
    transcript.Console("Original line routine....");
    transcript.ModeSet();
    transcript.Console("That's 5 polygons in 10 seconds");
    transcript.Console("\nAbout 0 polys per second");
    transcript.ModeSet();
    transcript.ModeSet();  // one newline, however many switches
    transcript.Console("");
    transcript.ModeSet();
    transcript.Finish();  // a pipe gets the bytes as printed
  }
  EXPECT_EQ(out.Drain(),
            "Take a look.....\n"
            "Original line routine....\n"
            "That's 5 polygons in 10 seconds\nAbout 0 polys per second\n");
}

// Standard output and standard error on one file (a terminal, `>log 2>&1`):
// each report takes a line of its own between the transcript's, and the
// line break the report has given is not given again at the next screen.
TEST(Transcript, AReportOnTheSameFileTakesALineOfItsOwn) {
  StderrInFile log;
  ASSERT_GE(log.fd(), 0);
  {
    Transcript transcript(log.fd());
    transcript.Console("That's 959000 polygons in 10 seconds\nAbout 95900 polys per second");
    Notice("screenshot saved to vgapoly-0001.png");
    transcript.ModeSet();
    transcript.Console("Optimised line aglorithm....");
    transcript.ModeSet();
    Notice("screenshot saved to vgapoly-0002.png");
    Notice("screenshot saved to vgapoly-0003.png");
    transcript.Console("That's 1 polygons in 10 seconds\n");
    transcript.Finish();
  }
  EXPECT_EQ(log.Take(),
            "That's 959000 polygons in 10 seconds\nAbout 95900 polys per second\n"
            "vgapoly: screenshot saved to vgapoly-0001.png\n"
            "Optimised line aglorithm....\n"
            "vgapoly: screenshot saved to vgapoly-0002.png\n"
            "vgapoly: screenshot saved to vgapoly-0003.png\n"
            "That's 1 polygons in 10 seconds\n");
}

// F12 held against a full directory: one line with a count, not one per
// press, whether the reports are printed at once or held for the end; a
// different line between two runs of repeats starts a count of its own.
TEST(Reports, TheSameLineAgainIsSaidOnceWithACount) {
  const std::string full = "screenshot not saved: vgapoly-0001.png to vgapoly-9999.png all exist";
  StderrInFile log;
  ASSERT_GE(log.fd(), 0);
  for (int i = 0; i < 91; ++i) Notice(full);
  Notice("screenshot saved to vgapoly-0001.png");
  Notice(full);
  Notice(full);
  FlushNotices();
  EXPECT_EQ(log.Take(), "vgapoly: " + full + "\nvgapoly: " + full + " (90 more times)\n" +
                            "vgapoly: screenshot saved to vgapoly-0001.png\n" + "vgapoly: " + full +
                            "\nvgapoly: " + full + " (once more)\n");

  HoldNotices();
  for (int i = 0; i < 91; ++i) Notice(full);
  Notice("screenshot saved to vgapoly-0002.png");
  Notice(full);
  EXPECT_EQ(TakeHeldNotices(), "vgapoly: " + full + " (91 times)\n" +
                                   "vgapoly: screenshot saved to vgapoly-0002.png\n" + "vgapoly: " + full + "\n");
  FlushNotices();
}

TEST(Transcript, CodePage437BecomesUtf8) {
  Pipe out;
  {
    Transcript transcript(out.write_end);
    transcript.Console(
        "\xC4\xC4 \x01\xDB"
        "a\n");
  }
  EXPECT_EQ(out.Drain(), "\u2500\u2500 \x01\u2588a\n");  // controls stay controls
}

TEST(Transcript, BrokenPipeEndsTheProgramQuietly) {
  signal(SIGPIPE, SIG_IGN);  // as main sets it: the write reports EPIPE instead
  Pipe out;
  out.CloseRead();
  pc::Machine machine;
  Transcript transcript(out.write_end);
  transcript.Attach(machine);
  transcript.Console("Hello\n");
  EXPECT_TRUE(machine.BreakPending());
  try {
    machine.Time();
    ADD_FAILURE() << "no break";
  } catch (const pc::Terminated& terminated) {
    EXPECT_EQ(terminated.status, pc::EXIT_CONSOLE_LOST);
  }
  transcript.Finish();
  transcript.Finish();  // twice is harmless
}

// Any other failure (here a full disk) also ends the program, but says so,
// and with a status of its own: a transcript cut short is no success.
TEST(Transcript, AFullDiskEndsTheProgramSayingWhy) {
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  pc::Machine machine;
  Transcript transcript(full);
  transcript.Attach(machine);
  testing::internal::CaptureStderr();
  transcript.Console("Hello\n");
  transcript.Console("again\n");  // said once
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "vgapoly: cannot write standard output: No space left on device\n");
  try {
    machine.Time();
    ADD_FAILURE() << "no break";
  } catch (const pc::Terminated& terminated) {
    EXPECT_EQ(terminated.status, pc::EXIT_OUTPUT_FAILED);
  }
  close(full);
}

// The key reader watches the transcript's descriptor too: a reader gone
// while the program draws ends it, without waiting for the next text.
TEST(KeyReader, ReaderGoneMidPassEndsTheProgramWithoutWaitingForText) {
  Pipe in, out;
  pc::Machine machine;
  KeyReader reader;
  reader.Start(machine, in.read_end, false, out.write_end);
  out.CloseRead();  // nothing is being written: the program is drawing
  try {
    machine.ReadKey();  // returns only through the break
    ADD_FAILURE() << "no break";
  } catch (const pc::Terminated& terminated) {
    EXPECT_EQ(terminated.status, pc::EXIT_CONSOLE_LOST);
  }
  reader.Stop();
}

// Keys from a file or a pipe are its bytes; from a terminal, parsed.
TEST(KeyReader, PipedBytesAreKeysThenInputEnds) {
  Pipe in;
  pc::Machine machine;
  KeyReader reader;
  reader.Start(machine, in.read_end, false);
  ASSERT_EQ(write(in.write_end, "\x1b[Ax", 4), 4);
  in.CloseWrite();
  for (int expected : {27, int('['), int('A'), int('x')}) EXPECT_EQ(machine.ReadKey(), expected);
  // After the end every wait passes at once, over and over.
  const int after_end = machine.ReadKey();
  EXPECT_EQ(machine.ReadKey(), after_end);
  reader.Stop();
}

// Keys the terminal front end read itself, while it asked the terminal
// about its graphics, come before every key the reader reads.
TEST(KeyReader, KeysTypedAheadComeFirst) {
  Pipe in;
  ASSERT_EQ(write(in.write_end, "b", 1), 1);
  in.CloseWrite();
  pc::Machine machine;
  KeyReader reader;
  reader.TypedAhead({KeyInput::Code('a'), KeyInput::Of(Key::Up)}, false);
  reader.Start(machine, in.read_end, true);
  for (int expected : {int('a'), 0, 72, int('b')}) EXPECT_EQ(machine.ReadKey(), expected);
  EXPECT_EQ(machine.ReadKey(), pc::DosConsole::ENDED_INPUT_KEY);
  reader.Stop();
}

// From a file or a pipe every byte is a key, however many wait: while the
// queue is full the reader reads no more, leaving the rest in the pipe, and
// it goes on as the program takes keys.
TEST(KeyReader, PipedBytesWaitInThePipeWhileTheQueueIsFull) {
  constexpr int BYTES = 2000;
  std::string script;
  for (int i = 0; i < BYTES; ++i) script += static_cast<char>(' ' + i % 95);
  Pipe in;
  ASSERT_EQ(write(in.write_end, script.data(), BYTES), BYTES);
  pc::Machine machine;
  KeyReader reader;
  reader.Start(machine, in.read_end, false);
  auto left_in_pipe = [&] {
    int bytes = 0;
    return ioctl(in.read_end, FIONREAD, &bytes) == 0 ? bytes : -1;
  };
  while (machine.KeyWaiting() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // time to read on, if it would
  EXPECT_GT(left_in_pipe(), BYTES / 2);
  for (int i = 0; i < BYTES; ++i) ASSERT_EQ(machine.ReadKey(), static_cast<std::uint8_t>(script[i])) << i;
  in.CloseWrite();
  EXPECT_EQ(machine.ReadKey(), pc::DosConsole::ENDED_INPUT_KEY);
  reader.Stop();
}

// A keyboard's keys beyond the type-ahead buffer are lost, as on a PC; a
// Ctrl+C breaks all the same.
TEST(KeyReader, AKeyboardLosesWhatOverflowsTheBufferButNotItsBreak) {
  pc::Machine machine;
  constexpr int KEPT = pc::DosConsole::TYPE_AHEAD_KEYS;
  for (int i = 0; i < KEPT + 5; ++i) machine.TypeCode(static_cast<std::uint8_t>('a' + i));
  PressKey(machine, Key::Up);
  machine.EndInput();
  for (int i = 0; i < KEPT; ++i) EXPECT_EQ(machine.ReadKey(), 'a' + i);
  EXPECT_EQ(machine.ReadKey(), pc::DosConsole::ENDED_INPUT_KEY);
  for (int i = 0; i < KEPT + 5; ++i) PressKey(machine, Key::Up);
  EXPECT_FALSE(machine.BreakPending());
  machine.TypeCode(pc::CTRL_C);
  EXPECT_TRUE(machine.BreakPending());
}

// A Ctrl+C in a script is a break where the program reads it, after the keys before it.
TEST(KeyReader, PipedCtrlCBreaksInItsTurn) {
  Pipe in;
  pc::Machine machine;
  KeyReader reader;
  reader.Start(machine, in.read_end, false);
  ASSERT_EQ(write(in.write_end, "ab\x03", 3), 3);
  in.CloseWrite();
  EXPECT_EQ(machine.ReadKey(), 'a');
  EXPECT_FALSE(machine.BreakPending());
  EXPECT_EQ(machine.ReadKey(), 'b');
  EXPECT_THROW(machine.ReadKey(), pc::Terminated);
  reader.Stop();
}

TEST(KeyReader, TerminalBytesAreParsedAndCtrlCBreaks) {
  Pipe in;
  pc::Machine machine;
  KeyReader reader;
  reader.Start(machine, in.read_end, true);
  ASSERT_EQ(write(in.write_end, "\x1b[6~\n", 5), 5);
  for (int expected : {0, 81, 13}) EXPECT_EQ(machine.ReadKey(), expected);
  ASSERT_EQ(write(in.write_end, "\x03", 1), 1);
  try {
    machine.ReadKey();
    ADD_FAILURE() << "no break";
  } catch (const pc::Terminated& terminated) {
    EXPECT_EQ(terminated.status, pc::EXIT_BREAK);
  }
  reader.Stop();  // the input is still open: Stop must not wait for it
}

}  // namespace
}  // namespace frontend
