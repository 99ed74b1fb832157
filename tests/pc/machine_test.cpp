// The board: the program's calls routed to the devices, what the host is
// told, keys fed in from other threads, breaks, snapshots, the runtime's
// clock and rand, and power-on; all on the one machine the program uses,
// read back through the snapshot the front ends see.

#include "pc/machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "pc/dos.h"
#include "screen/vga.h"
#include "testutil/machine_scope.h"

namespace {

using pc::Machine;

// What a front end would have been told.
struct RecordingHost : pc::Host {
  std::vector<std::string> console;
  std::vector<std::uint8_t> modes;
  int key_waits = 0;
  std::uint16_t key_wait_first_cell = 0;
  std::function<void()> on_key_wait;

  void Console(std::string_view cp437) override { console.emplace_back(cp437); }
  void ModeSet(std::uint8_t mode) override { modes.push_back(mode); }
  void KeyWait(const pc::ScreenState& screen) override {
    ++key_waits;
    key_wait_first_cell = screen.text[0];
    if (on_key_wait) on_key_wait();
  }
};

class MachineTest : public ::testing::Test {
 protected:
  pc::ScreenState Screen() const { return scope.Screen(); }

  int StatusOf(std::function<void()> call) {
    try {
      call();
    } catch (const pc::Terminated& t) {
      return t.status;
    }
    return -1;
  }

  RecordingHost host;
  testutil::ScriptedClock clock;
  testutil::MachineScope scope{&host, &clock};
  Machine& m = scope.machine;
};

// ---- Ports, the BIOS and the console, routed ----

TEST_F(MachineTest, PortsReachTheDacAndTheStatusPortAndNothingElseAnswers) {
  m.Out(DAC_WRITE_INDEX, 2);
  for (std::uint8_t value : {10, 20, 30}) m.Out(DAC_DATA, value);
  m.Out(DAC_READ_INDEX, 2);
  EXPECT_EQ(m.In(DAC_DATA), 10);
  EXPECT_EQ(m.In(DAC_WRITE_INDEX), 3);
  EXPECT_EQ(Screen().dac[2 * 3 + 2], 30);

  clock.monotonic = [] { return (5 + 412.5 / 449) / pc::REFRESH_HZ; };
  EXPECT_EQ(m.In(INPUT_STATUS_1), 0x09);  // retrace, display not drawing

  m.Out(0x3C0, 0x12);
  m.Out(0x3D4, 0x34);
  m.Out(0x60, 0x56);
  EXPECT_EQ(m.In(0x3C0), 0xFF);
  EXPECT_EQ(m.In(0x60), 0xFF);
  EXPECT_EQ(m.In(0xFFFF), 0xFF);
  const pc::ScreenState screen = Screen();
  for (int i = 0; i < pc::DAC_BYTES; ++i) ASSERT_EQ(screen.dac[i], i >= 6 && i < 9 ? 10 * (i - 5) : 0) << i;
}

// A device plugged in at a port answers it in place of the board's own;
// plugged back, the board's own answers again, with its state kept.
TEST_F(MachineTest, ADevicePluggedIntoTheBusAnswersItsPort) {
  struct Latch : pc::PortDevice {
    std::uint8_t value = 0x42;
    std::uint8_t In(std::uint16_t) override { return value; }
    void Out(std::uint16_t, std::uint8_t v) override { value = v; }
  } latch;
  pc::PortDevice* dac = m.Plug(DAC_DATA, &latch);
  ASSERT_NE(dac, nullptr);
  EXPECT_EQ(m.In(DAC_DATA), 0x42);
  m.Out(DAC_DATA, 7);
  EXPECT_EQ(latch.value, 7);
  EXPECT_EQ(m.Plug(0x3C0, &latch), nullptr);  // nothing was there
  EXPECT_EQ(m.In(0x3C0), 7);

  EXPECT_EQ(m.Plug(DAC_DATA, dac), &latch);
  m.Plug(0x3C0, nullptr);
  EXPECT_EQ(m.In(DAC_DATA), 0);
  EXPECT_EQ(Screen().dac[0], 0);  // the write went to the latch, not the DAC
  EXPECT_EQ(m.In(0x3C0), 0xFF);
  EXPECT_THROW(m.Plug(0x60, &latch), std::out_of_range);
}

TEST_F(MachineTest, TheHostIsToldOfEveryModeSwitchAndPrint) {
  std::uint8_t* segment = m.FrameSegment();
  EXPECT_EQ(VgaFrameSegment(), segment);
  pc::Printf("%s\n", std::string(3, '\xC4').c_str());
  for (std::uint16_t ax : {0x0013, 0x0113, 0x0E41, 0x0003, 0x0012, 0x0003, 0x0093}) m.VideoInterrupt(ax);
  pc::Printf("Or");
  // What the BIOS writes in place is on the screen only, not in the console's output.
  VideoInterrupt(0x0200, 0, 0, 0x0100);
  VideoInterrupt(0x0900 | 'x', 0x0007, 3);

  EXPECT_EQ(host.modes, (std::vector<std::uint8_t>{0x13, 0x03, 0x03}));
  EXPECT_EQ(host.console, (std::vector<std::string>{"\xC4\xC4\xC4\n", "Or"}));
  EXPECT_EQ(m.FrameSegment(), segment);  // the frame stays where the program found it
  const pc::ScreenState screen = Screen();
  EXPECT_EQ(screen.mode, pc::MODE_TEXT);
  EXPECT_EQ(screen.text[0], 0x074F);                     // 'O'
  EXPECT_EQ(screen.text[pc::TEXT_COLUMNS + 2], 0x0778);  // 'x'
  EXPECT_EQ(screen.cursor_row, 1);
  EXPECT_EQ(screen.cursor_column, 0);
}

// ---- Keys and breaks ----

TEST_F(MachineTest, KeysComeInTheOrderTheyWereTyped) {
  for (int code : {int{'a'}, 0, 72, 13}) m.PushKey(static_cast<std::uint8_t>(code));
  m.EndInput();  // a lost key then reads as 13, not as a wait for ever
  EXPECT_EQ(m.ReadKey(), 'a');
  EXPECT_EQ(m.ReadKey(), 0);
  EXPECT_EQ(m.ReadKey(), 72);
  EXPECT_EQ(pc::ReadKey(), 13);
  EXPECT_EQ(host.key_waits, 4);
}

// Function 0Bh looks and leaves the key for the wait, the scan code of an
// extended key half read included; it is no wait itself.
TEST_F(MachineTest, KeyWaitingTellsOfAKeyWithoutTakingIt) {
  EXPECT_EQ(pc::KeyWaiting(), 0x00);
  for (int code : {int{'a'}, 0, 72}) m.PushKey(static_cast<std::uint8_t>(code));
  for (int code : {int{'a'}, 0, 72}) {
    EXPECT_EQ(pc::KeyWaiting(), 0xFF);
    EXPECT_EQ(m.KeyWaiting(), 0xFF);
    EXPECT_EQ(m.ReadKey(), code);
  }
  EXPECT_EQ(pc::KeyWaiting(), 0x00);
  m.EndInput();
  EXPECT_EQ(pc::KeyWaiting(), 0x00);  // nothing waits at the end, though the wait passes
  EXPECT_EQ(m.ReadKey(), 13);
  EXPECT_EQ(host.key_waits, 4);
}

// A Ctrl+C is a break where the program reads the keys: at a key wait, and
// at a look for one, as DOS checks for a break there too.
TEST_F(MachineTest, CtrlCAtAKeyWaitIsABreak) {
  for (bool by_look : {false, true}) {
    m.Reset();
    m.PushKey('x');
    m.PushKey(3);
    m.PushKey('y');
    EXPECT_EQ(m.ReadKey(), 'x');
    EXPECT_EQ(StatusOf([&] { by_look ? (void)pc::KeyWaiting() : (void)m.ReadKey(); }), 130) << by_look;
    EXPECT_TRUE(m.BreakPending());
    EXPECT_EQ(StatusOf([&] { m.Time(); }), 130);  // and it stays ended
  }
}

TEST_F(MachineTest, ABreakEndsTheProgramAtItsNextCallWithTheFirstStatus) {
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"In", [&] { m.In(INPUT_STATUS_1); }},
      {"Out", [&] { m.Out(DAC_DATA, 1); }},
      {"VideoInterrupt", [&] { m.VideoInterrupt(0x0013); }},
      {"ConsoleWrite", [&] { pc::Printf("never shown"); }},
      {"Time", [&] { pc::Time(); }},
      {"ReadKey with keys queued", [&] { m.ReadKey(); }},
      {"KeyWaiting with keys queued", [&] { pc::KeyWaiting(); }},
      {"MouseInterrupt", [&] { pc::MouseInterrupt({pc::MOUSE_STATE}); }},
  };
  for (const auto& [name, call] : calls) {
    m.Reset();
    host.console.clear();
    m.PushKey('k');
    m.Break(143);
    m.Break(129);
    EXPECT_EQ(StatusOf(call), 143) << name;
    EXPECT_TRUE(host.console.empty()) << name;
    EXPECT_EQ(Screen().mode, pc::MODE_TEXT) << name;
  }
}

TEST_F(MachineTest, BreakFromAnotherThreadEndsABlockedKeyWait) {
  std::promise<void> waiting;
  host.on_key_wait = [&] { waiting.set_value(); };
  std::thread other([&, future = waiting.get_future()]() mutable {
    future.wait();
    m.Break(143);
  });
  EXPECT_EQ(StatusOf([&] { m.ReadKey(); }), 143);
  other.join();
}

TEST_F(MachineTest, KeyFromAnotherThreadEndsABlockedKeyWait) {
  std::promise<void> waiting;
  host.on_key_wait = [&] { waiting.set_value(); };
  std::thread other([&, future = waiting.get_future()]() mutable {
    future.wait();
    m.PushKey('g');
  });
  EXPECT_EQ(m.ReadKey(), 'g');
  other.join();
}

// ---- Snapshots ----

TEST_F(MachineTest, ARequestedSnapshotIsTakenAtTheNextCall) {
  pc::SnapshotHandle shot;
  std::uint64_t serial = 0;
  m.VideoInterrupt(0x0013);
  m.FrameSegment()[321] = 42;
  m.RequestSnapshot();
  EXPECT_FALSE(m.LatestSnapshot(shot, &serial));  // nothing is copied off the program's thread

  m.FrameSegment()[322] = 43;
  (void)pc::Time();
  ASSERT_TRUE(m.LatestSnapshot(shot, &serial));
  EXPECT_EQ(serial, 1u);
  EXPECT_EQ(shot->mode, pc::MODE_13H);
  EXPECT_EQ(shot->frame[321], 42);
  EXPECT_EQ(shot->frame[322], 43);
  EXPECT_EQ(shot->dac[7 * 3], 42);

  // Without another request, later calls copy nothing.
  m.FrameSegment()[323] = 44;
  (void)m.In(INPUT_STATUS_1);
  EXPECT_FALSE(m.LatestSnapshot(shot, &serial));
  EXPECT_FALSE(m.WaitSnapshot(serial, 0));
}

// The display benchmarks read this: only the copies handed over count, and
// power-on starts the count again.
TEST_F(MachineTest, TheCostOfServingSnapshotsCountsEachOneHandedOver) {
  EXPECT_EQ(m.serve_cost().snapshots, 0u);
  m.RequestSnapshot();
  (void)pc::Time();
  (void)pc::Time();  // no request pending: nothing served
  m.RequestSnapshot();
  (void)m.In(INPUT_STATUS_1);
  const Machine::ServeCost cost = m.serve_cost();
  EXPECT_EQ(cost.snapshots, 2u);
  EXPECT_GT(cost.cpu_ns, 0);  // two 64,000-byte copies take some of the thread's time
  EXPECT_GE(cost.wall_ns, 0);
  m.Reset();
  EXPECT_EQ(m.serve_cost().snapshots, 0u);
  EXPECT_EQ(m.serve_cost().cpu_ns, 0);
}

TEST_F(MachineTest, EveryKeyWaitPublishesWhatItShows) {
  pc::SnapshotHandle shot;
  std::uint64_t serial = 0;
  pc::Printf("Take a look");
  m.PushKey(' ');
  m.PushKey(' ');
  m.ReadKey();
  ASSERT_TRUE(m.LatestSnapshot(shot, &serial));
  EXPECT_EQ(shot->text[0], 0x0754);  // 'T'
  EXPECT_EQ(shot->cursor_column, 11);
  EXPECT_EQ(host.key_wait_first_cell, 0x0754);

  pc::Printf("\rM");
  m.ReadKey();
  ASSERT_TRUE(m.LatestSnapshot(shot, &serial));
  EXPECT_EQ(serial, 2u);
  EXPECT_EQ(shot->text[0], 0x074D);
}

TEST_F(MachineTest, ASnapshotRequestedDuringAKeyWaitIsServed) {
  std::promise<void> waiting;
  host.on_key_wait = [&] { waiting.set_value(); };
  bool served = false;
  std::thread front_end([&, future = waiting.get_future()]() mutable {
    future.wait();
    std::uint64_t serial = 0;
    pc::SnapshotHandle shot;
    m.LatestSnapshot(shot, &serial);
    m.RequestSnapshot();
    served = m.WaitSnapshot(serial, 10000);
    m.PushKey('k');
  });
  EXPECT_EQ(m.ReadKey(), 'k');
  front_end.join();
  EXPECT_TRUE(served);
}

// ---- Clock and rand ----

TEST_F(MachineTest, TimeReadsTheCalendarClock) {
  // Left alone, it is the host's calendar clock: seconds since the epoch, date and all.
  const auto before = static_cast<std::uint32_t>(std::time(nullptr));
  const std::uint32_t read = pc::Time();
  EXPECT_GE(read, before);
  EXPECT_LE(read, static_cast<std::uint32_t>(std::time(nullptr)));

  std::uint32_t now = 0xFFFFFFFE;
  clock.calendar = [&] { return now++; };
  EXPECT_EQ(pc::Time(), 0xFFFFFFFEu);
  EXPECT_EQ(m.Time(), 0xFFFFFFFFu);
}

TEST_F(MachineTest, RandGivesTheFirstTriangleAndRestartsOnReset) {
  const int moduli[7] = {319, 199, 319, 199, 319, 199, 256};
  const int expected[7] = {41, 159, 273, 33, 29, 3, 214};
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 7; ++i) EXPECT_EQ(pc::Rand() % moduli[i], expected[i]) << "value " << i;
    m.Reset();
  }
  int highest = 0;
  for (int i = 0; i < 100000; ++i) highest = std::max(highest, pc::Rand());
  EXPECT_EQ(highest, 32767);
}

// ---- Power on ----

// Power on clears the run; the host, the clock and the bus are wiring, and stay.
TEST_F(MachineTest, ResetLeavesNothingOfTheLastRun) {
  m.VideoInterrupt(0x0013);
  pc::Printf("x");
  m.Out(DAC_WRITE_INDEX, 9);
  m.Out(DAC_DATA, 1);
  m.PushKey('k');
  m.RequestSnapshot();
  m.Break(2);
  clock.calendar = [] { return 5u; };
  (void)pc::Rand();

  m.Reset();

  pc::SnapshotHandle shot;
  std::uint64_t serial = 0;
  EXPECT_FALSE(m.LatestSnapshot(shot, &serial));
  const pc::ScreenState screen = Screen();
  EXPECT_EQ(screen.mode, pc::MODE_TEXT);
  EXPECT_EQ(screen.text[0], 0x0720);
  EXPECT_EQ(screen.cursor_column, 0);
  EXPECT_EQ(std::count(m.FrameSegment(), m.FrameSegment() + 65536, 0), 65536);
  EXPECT_EQ(std::count(screen.dac.begin(), screen.dac.end(), 0), pc::DAC_BYTES);
  EXPECT_FALSE(m.BreakPending());
  EXPECT_EQ(pc::Rand(), 41);
  EXPECT_EQ(pc::Time(), 5u);  // the clock given stays
  m.Out(DAC_DATA, 1);         // the write latch starts again at entry 0
  EXPECT_EQ(Screen().dac[0], 1);
  pc::Printf("seen");
  EXPECT_EQ(host.console, (std::vector<std::string>{"x", "seen"}));  // the host stays
  m.EndInput();
  EXPECT_EQ(m.ReadKey(), 13);  // the queued key went with the last run
}

// ---- The runtime's printf ----

TEST_F(MachineTest, PrintfFormatsAnyLengthAndCountsLikePrintf) {
  EXPECT_EQ(pc::Printf("That's %d polygons", 1234), 20);
  const std::string long_text(1000, 'p');
  EXPECT_EQ(pc::Printf("%s!", long_text.c_str()), 1001);
  ASSERT_EQ(host.console.size(), 2u);
  EXPECT_EQ(host.console[0], "That's 1234 polygons");
  EXPECT_EQ(host.console[1], long_text + "!");
}

}  // namespace
