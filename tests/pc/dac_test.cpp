// The DAC on its own: its latches for reads and writes, the six bits it
// keeps, and the entry it moves on to after each blue.

#include "pc/dac.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "screen/vga.h"

namespace {

TEST(DacTest, WritesStepThroughComponentsAndEntriesAndReadBack) {
  pc::Dac dac;
  // Three entries from 254, across the wrap to 0; values keep their low six bits.
  dac.Out(DAC_WRITE_INDEX, 254);
  const std::uint8_t written[9] = {1, 2, 3, 0xFF, 0x40, 0x7F, 61, 62, 63};
  for (std::uint8_t value : written) dac.Out(DAC_DATA, value);
  const std::uint8_t kept[9] = {1, 2, 3, 63, 0, 63, 61, 62, 63};

  EXPECT_EQ(dac.colours()[254 * 3 + 0], 1);
  EXPECT_EQ(dac.colours()[255 * 3 + 1], 0);
  EXPECT_EQ(dac.colours()[0 * 3 + 2], 63);
  EXPECT_EQ(dac.In(DAC_WRITE_INDEX), 1);

  dac.Out(DAC_READ_INDEX, 254);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(dac.In(DAC_DATA), kept[i]) << "component " << i;
}

TEST(DacTest, ReadAndWriteIndexesAreApart) {
  pc::Dac dac;
  dac.Out(DAC_WRITE_INDEX, 20);
  for (std::uint8_t value : {7, 8, 9}) dac.Out(DAC_DATA, value);

  // Reads from entry 20 interleaved with writes to entry 10: neither disturbs the other.
  dac.Out(DAC_READ_INDEX, 20);
  dac.Out(DAC_WRITE_INDEX, 10);
  dac.Out(DAC_DATA, 31);
  EXPECT_EQ(dac.In(DAC_DATA), 7);
  dac.Out(DAC_DATA, 32);
  EXPECT_EQ(dac.In(DAC_DATA), 8);
  dac.Out(DAC_DATA, 33);
  EXPECT_EQ(dac.In(DAC_DATA), 9);

  EXPECT_EQ(dac.colours()[30], 31);
  EXPECT_EQ(dac.colours()[31], 32);
  EXPECT_EQ(dac.colours()[32], 33);
  EXPECT_EQ(dac.In(DAC_WRITE_INDEX), 11);
  EXPECT_EQ(dac.In(DAC_DATA), 0);  // the read index went on to entry 21 by itself
}

TEST(DacTest, SelectingAnEntryStartsAgainAtRed) {
  pc::Dac dac;
  dac.Out(DAC_WRITE_INDEX, 5);
  dac.Out(DAC_DATA, 50);
  dac.Out(DAC_DATA, 51);
  dac.Out(DAC_WRITE_INDEX, 5);
  for (std::uint8_t value : {1, 2, 3}) dac.Out(DAC_DATA, value);
  EXPECT_EQ(dac.colours()[15], 1);
  EXPECT_EQ(dac.colours()[16], 2);
  EXPECT_EQ(dac.colours()[17], 3);
  EXPECT_EQ(dac.colours()[18], 0);

  dac.Out(DAC_READ_INDEX, 5);
  (void)dac.In(DAC_DATA);
  dac.Out(DAC_READ_INDEX, 5);
  EXPECT_EQ(dac.In(DAC_DATA), 1);
}

// A mode switch loads the whole table and leaves the latches where they were.
TEST(DacTest, LoadReplacesTheTableAndKeepsTheLatches) {
  pc::Dac dac;
  dac.Out(DAC_WRITE_INDEX, 9);
  dac.Out(DAC_DATA, 1);
  dac.Out(DAC_READ_INDEX, 3);
  (void)dac.In(DAC_DATA);
  std::uint8_t table[pc::DAC_BYTES];
  for (int i = 0; i < pc::DAC_BYTES; ++i) table[i] = static_cast<std::uint8_t>(i % 64);

  dac.Load(table);

  for (int i = 0; i < pc::DAC_BYTES; ++i) ASSERT_EQ(dac.colours()[i], i % 64) << i;
  EXPECT_EQ(dac.In(DAC_DATA), (3 * 3 + 1) % 64);  // entry 3's green
  dac.Out(DAC_DATA, 40);                          // entry 9's green
  EXPECT_EQ(dac.colours()[9 * 3 + 1], 40);

  dac.Reset();
  for (int i = 0; i < pc::DAC_BYTES; ++i) ASSERT_EQ(dac.colours()[i], 0) << i;
  EXPECT_EQ(dac.In(DAC_WRITE_INDEX), 0);
}

}  // namespace
