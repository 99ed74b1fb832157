#pragma once
// The BIOS video service the program calls through int 10h, and the teletype
// that shows the console's text. Function 00h sets mode 13h (frame cleared,
// the default colours loaded) or text mode 03h (the 80 x 25 cells blanked),
// and puts the cursor at the top left. Function 02h moves the cursor, and
// function 09h writes a character a number of times from the cursor on,
// leaving the cursor where it is. The teletype writes at the cursor and
// moves it on. Text goes in text mode into the character cells, in mode 13h
// into the frame with the 8 x 8 font on a grid of 40 x 25 cells.

#include <array>
#include <cstdint>
#include <string_view>

#include "pc/dac.h"
#include "pc/screen_state.h"

namespace pc {

// Segment A000h: the mode-13h frame in its first 64,000 bytes.
inline constexpr int SEGMENT_BYTES = 65536;
using VideoMemory = std::array<std::uint8_t, SEGMENT_BYTES>;

class BiosVideo {
 public:
  using TextCells = std::array<std::uint16_t, TEXT_COLUMNS * TEXT_ROWS>;  // character | attribute << 8

  BiosVideo(VideoMemory& memory, Dac& dac) : memory_(memory), dac_(dac) { Reset(); }

  // int 10h with the registers as given (AH the function). True if it
  // switched modes: function 00h with mode 13h or 03h in AL.
  //   02h  the cursor to row DH, column DL of page BH; only page 0 is
  //        there, and a place off the screen is refused, the cursor kept
  //   09h  character AL, CX times from the cursor on, in attribute BL (in
  //        mode 13h, colour BL on colour 0); it stops at the end of the
  //        screen, never scrolls, and leaves the cursor where it was
  bool Interrupt(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0);
  // Writes `cp437` at the cursor, moving it on; control codes as the runtime treats them.
  void Teletype(std::string_view cp437);

  std::uint8_t mode() const { return mode_; }
  const TextCells& text() const { return text_; }
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  // Power on: text mode, blank cells, the cursor home. The frame and the DAC are their own.
  void Reset();

 private:
  bool SetMode(std::uint8_t mode);
  void SetCursor(std::uint8_t page, int row, int column);
  void Repeat(std::uint8_t code, std::uint8_t attribute, int count);
  void Put(std::uint8_t code);
  void PutGlyph(std::uint8_t code);
  void Draw(int row, int column, std::uint8_t code, std::uint8_t attribute);
  void NewLine();
  void ScrollUp();
  int Columns() const;

  VideoMemory& memory_;
  Dac& dac_;
  std::uint8_t mode_ = MODE_TEXT;
  TextCells text_{};
  // In cells of the current mode: 80 x 25 in text, 40 x 25 in mode 13h.
  int cursor_row_ = 0;
  int cursor_column_ = 0;
};

}  // namespace pc
