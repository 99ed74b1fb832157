#include "showcase/showcase.h"

#include <cstdint>

#include "palette/dac.h"
#include "palette/effects.h"
#include "pc/dos.h"
#include "screen/circle.h"
#include "screen/mode13h.h"
#include "screen/surface.h"
#include "screen/vga.h"

namespace {

// The captions are drawn in colour 7 by the BIOS, so every palette built
// here keeps entry 0 black and entry 7 light grey (only dimming darkens
// them, with the rest); the bands use entries 16..254.
constexpr int CAPTION_COLOUR = 7;
constexpr int BAND_FIRST = 16;
constexpr int BAND_LAST = 254;
constexpr int BAND_TOP = 24;  // the rows above are left to the caption
constexpr int CAPTION_ROW = 0;
constexpr int CAPTION_COLUMNS = 40;

// Whether a key is waiting (DOS function 0Bh), left for the screen's key
// wait to take. A screen that moves looks once a frame, and stops moving
// as soon as one is there.
bool KeyWaiting() { return pc::KeyWaiting() != 0; }

// Holds what is shown for `frames` frames (one retrace is one frame of the
// 70 Hz display); false, at once, when a key is waiting.
bool HoldFrames(int frames) {
  for (int i = 0; i < frames; ++i) {
    if (KeyWaiting()) return false;
    AwaitRetraceEnd();
  }
  return true;
}

void KeepCaptionColours(Palette* p) {
  for (int i = 0; i < 3; ++i) {
    (*p)[i] = 0;
    (*p)[3 * CAPTION_COLOUR + i] = 42;
  }
}

// A rainbow from entry 16 round to red again at 255, so that it cycles
// without a seam; the first segment fills entries 0..15.
void BuildRainbow(Palette* p) {
  static const RampKey keys[] = {
      {0, 0, 0, 0},     {63, 0, 0, 16},  {63, 63, 0, 56},  {0, 63, 0, 96},
      {0, 63, 63, 136}, {0, 0, 63, 176}, {63, 0, 63, 216}, {63, 0, 0, 255},
  };
  BuildRampPalette(keys, 7, p);
  KeepCaptionColours(p);
}

// Dusk: deep blue through purple and orange to pale yellow.
void BuildDusk(Palette* p) {
  static const RampKey keys[] = {
      {0, 0, 0, 0}, {0, 0, 20, 16}, {30, 0, 40, 90}, {63, 25, 0, 170}, {63, 63, 40, 255},
  };
  BuildRampPalette(keys, 4, p);
  KeepCaptionColours(p);
}

// A caption at the cursor, ended by a newline, so that in the console's
// transcript each one stands on a line of its own; on the screen the
// newline only moves the cursor.
void Caption(const char* text) { pc::Printf("%s\n", text); }

// A new caption over the one on the caption row. The BIOS puts the cursor
// back at the row's start (function 02h) and blanks the row (function 09h:
// spaces from the cursor on, written straight to the screen, so the
// transcript gets none of them), and the caption is printed there.
void Recaption(const char* text) {
  VideoInterrupt(0x0200, 0x0000, 0, CAPTION_ROW << 8);
  VideoInterrupt(0x0900 | ' ', CAPTION_COLOUR, CAPTION_COLUMNS);
  Caption(text);
}

void ShowOpening() {
  SetVideoMode(pc::MODE_TEXT);
  pc::Printf("vgapoly-toolkit: the screen and palette routines of vgapoly at work.\n\n");
  pc::Printf("Circles with DrawCircle, pixels with PlotPixel, a palette of colour ramps\n");
  pc::Printf("from BuildRampPalette, cycled with RotatePalette one step a frame, dimmed\n");
  pc::Printf("with DimPalette, raised back with RaisePalette, and cross-faded into\n");
  pc::Printf("another palette with CrossFadePalette.\n\n");
  pc::Printf("Each screen waits for a key.\n");
  pc::ReadKey();
}

// Circles about the centre, every fourth radius, and four more about points
// near the corners that run off the screen: their outside parts are skipped.
void ShowCircles() {
  SetVideoMode(pc::MODE_13H);
  Caption("DrawCircle: radius 2 to 98 in steps of 4");
  for (int radius = 2; radius <= 98; radius += 4) {
    DrawCircle(160, 104, radius, static_cast<std::uint8_t>(32 + radius / 4));
  }
  DrawCircle(10, 190, 40, 40);
  DrawCircle(310, 190, 40, 44);
  DrawCircle(0, 30, 20, 48);
  DrawCircle(319, 30, 20, 52);
  pc::ReadKey();
}

// A night-blue sky, a field of stars in the default palette's greys on it,
// and a band of pixels plotted one by one in every colour of the palette.
void ShowPixels() {
  SetVideoMode(pc::MODE_13H);
  ClearBuffer(VgaScreen, 1);
  Caption("ClearBuffer, then PlotPixel: 12000\nstars and all 256 colours");
  for (int i = 0; i < 12000; ++i) {
    const int x = pc::Rand() % SCREEN_WIDTH;
    const int y = 16 + pc::Rand() % (SCREEN_HEIGHT - 16);
    PlotPixel(x, y, static_cast<std::uint8_t>(16 + pc::Rand() % 16), VgaScreen);
  }
  for (int y = 150; y < 190; ++y) {
    for (int x = 32; x < 288; ++x) PlotPixel(x, y, static_cast<std::uint8_t>(x - 32), VgaScreen);
  }
  pc::ReadKey();
}

// Vertical bands of entries 16..254 under the caption.
void DrawBands() {
  const int bands = BAND_LAST - BAND_FIRST + 1;
  for (int x = 0; x < SCREEN_WIDTH; ++x) {
    const auto colour = static_cast<std::uint8_t>(BAND_FIRST + x * bands / SCREEN_WIDTH);
    for (int y = BAND_TOP; y < SCREEN_HEIGHT; ++y) PlotPixel(x, y, colour, VgaScreen);
  }
}

void ShowRamp(Palette* rainbow) {
  SetVideoMode(pc::MODE_13H);
  // Blank while the bands are drawn, so they appear at once in their colours.
  BlankPalette();
  Caption("BuildRampPalette: 7 ramps, 8 keys");
  DrawBands();
  BuildRainbow(rainbow);
  WritePalette(rainbow);
  pc::ReadKey();
}

// One place a frame, twice round the bands' 239 entries: 478 frames, about
// seven seconds, unless a key comes first.
void ShowCycling(const Palette* rainbow) {
  Recaption("RotatePalette: one place a frame");
  Palette turning;
  CopyPalette(rainbow, &turning);
  for (int frame = 0; frame < 2 * (BAND_LAST - BAND_FIRST + 1) && !KeyWaiting(); ++frame) {
    RotatePalette(&turning, 1, BAND_FIRST, BAND_LAST);
    AwaitRetraceEnd();
    WritePalette(&turning);
  }
  pc::ReadKey();
}

// Down to black in 64 frames, half a second of black, then back up in 63
// frames, one step each; a key stops it where it is.
void DimAndRaise(const Palette* rainbow) {
  Palette shown;
  for (int steps = 2; steps <= 128; steps += 2) {
    if (KeyWaiting()) return;
    CopyPalette(rainbow, &shown);
    DimPalette(&shown, static_cast<unsigned char>(steps));
    AwaitRetraceEnd();
    WritePalette(&shown);
  }
  if (!HoldFrames(35)) return;
  for (int step = 0; step < 63; ++step) {
    if (KeyWaiting()) return;
    RaisePalette(&shown, rainbow, 1);
    AwaitRetraceEnd();
    WritePalette(&shown);
  }
}

void ShowDimAndRaise(const Palette* rainbow) {
  Recaption("DimPalette down, RaisePalette up");
  DimAndRaise(rainbow);
  pc::ReadKey();
}

// The cross-fade does not wait between its 128 steps: on a PC of its day
// the DAC's ports made it last a fraction of a second, here it is over
// within a frame. Each palette is held for a second in between, and a key
// stops the fades there. They start from whatever the DAC shows, read back
// from it.
void CrossFades(const Palette* rainbow) {
  Palette shown, dusk;
  ReadPalette(&shown);
  BuildDusk(&dusk);
  for (int round = 0; round < 2; ++round) {
    CrossFadePalette(&shown, &dusk);
    if (!HoldFrames(70)) return;
    CrossFadePalette(&dusk, rainbow);
    CopyPalette(rainbow, &shown);
    if (!HoldFrames(70)) return;
  }
  CrossFadePalette(rainbow, &dusk);
}

void ShowCrossFade(const Palette* rainbow) {
  Recaption("CrossFadePalette: rainbow and dusk");
  CrossFades(rainbow);
  pc::ReadKey();
}

void ShowClosing() {
  SetVideoMode(pc::MODE_TEXT);
  pc::Printf("That was the toolkit:\n\n");
  pc::Printf("  surfaces   ClearBuffer, PlotPixel, DrawCircle, AwaitRetraceEnd\n");
  pc::Printf("  the DAC    ReadPalette, WritePalette, BlankPalette, CopyPalette\n");
  pc::Printf("  effects    DimPalette, RaisePalette, CrossFadePalette,\n");
  pc::Printf("             BuildRampPalette, RotatePalette\n\n");
  pc::Printf("The demo itself is vgapoly.\n");
}

}  // namespace

void ShowcaseMain() {
  ShowOpening();
  ShowCircles();
  ShowPixels();
  Palette rainbow;
  ShowRamp(&rainbow);
  ShowCycling(&rainbow);
  ShowDimAndRaise(&rainbow);
  ShowCrossFade(&rainbow);
  ShowClosing();
}
