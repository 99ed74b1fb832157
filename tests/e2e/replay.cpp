// replay PASS COUNT1 [COUNT2] FILE.png: draws a pass's triangles again on a
// fresh machine and compares the frame and the colours with a captured
// picture of that pass's held screen: a paletted one index for index and
// entry for entry, a truecolour one (the page's screenshots) by the colour
// each pixel shows. Pass 1 draws COUNT1 triangles with
// FillPolygon from the start of the rand stream; pass 2 skips pass 1's
// COUNT1 triangles and draws COUNT2 with FillPolygonFast. Prints the first
// differing pixel, if any, and exits 1 on a difference.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/dos.h"
#include "pc/machine.h"
#include "polygon/polygon.h"
#include "screen/mode13h.h"
#include "tests/frontend/png_decode.h"
#include "testutil/machine_scope.h"
#include "testutil/stream.h"

namespace {

// The pixels of a 320 x 200 truecolour picture (RGB or RGBA) that show
// another colour than the DAC gives the replayed frame's; the first is told.
int DifferingColours(const testing_png::Decoded& picture, const pc::ScreenState& screen) {
  const int channels = picture.colour_type == 6 ? 4 : 3;
  int differing = 0;
  for (int i = 0; i < pc::FRAME_BYTES; ++i) {
    const std::uint8_t* shown = picture.pixels.data() + i * channels;
    const std::uint8_t* dac = screen.dac.data() + screen.frame[i] * 3;
    if (shown[0] == pc::DacTo8Bit(dac[0]) && shown[1] == pc::DacTo8Bit(dac[1]) && shown[2] == pc::DacTo8Bit(dac[2])) {
      continue;
    }
    if (differing++ == 0) {
      std::fprintf(stderr, "replay: first wrong pixel at (%d, %d): #%02x%02x%02x in the picture, colour %d replayed\n",
                   i % 320, i / 320, shown[0], shown[1], shown[2], screen.frame[i]);
    }
  }
  return differing;
}

}  // namespace

int main(int argc, char** argv) {
  const int pass = argc >= 4 ? std::atoi(argv[1]) : 0;
  if (!((pass == 1 && argc == 4) || (pass == 2 && argc == 5))) {
    std::fprintf(stderr, "usage: replay 1 COUNT1 FILE.png | replay 2 COUNT1 COUNT2 FILE.png\n");
    return 2;
  }
  const unsigned long long first = std::strtoull(argv[2], nullptr, 10);
  const unsigned long long drawn = pass == 1 ? first : std::strtoull(argv[3], nullptr, 10);
  const char* path = argv[argc - 1];

  const testutil::MachineScope scope;
  pc::Machine& machine = scope.machine;
  if (pass == 2) {
    for (unsigned long long i = 0; i < first; ++i) testutil::NextTriangle();
  }
  SetVideoMode(0x13);
  pc::Printf(pass == 1 ? "Original line routine...." : "Optimised line aglorithm....");
  for (unsigned long long n = 0; n < drawn; ++n) {
    const testutil::Triangle t = testutil::NextTriangle();
    (pass == 1 ? FillPolygon : FillPolygonFast)(t.corner, 3, t.colour);
  }
  pc::ScreenState screen;
  machine.Snapshot(screen);

  const auto decoded = testing_png::DecodePng(testing_png::ReadFile(path));
  const bool truecolour = decoded.bit_depth == 8 && (decoded.colour_type == 2 || decoded.colour_type == 6);
  if (decoded.error.empty() && decoded.width == 320 && decoded.height == 200 && truecolour) {
    if (const int differing = DifferingColours(decoded, screen); differing > 0) {
      std::fprintf(stderr, "replay: %d pixels differ\n", differing);
      return 1;
    }
    std::printf("replay: pass %d, %llu triangles: the picture's colours match\n", pass, drawn);
    return 0;
  }
  if (!decoded.error.empty() || decoded.width != 320 || decoded.height != 200 || decoded.colour_type != 3 ||
      decoded.palette.size() != 768) {
    std::fprintf(stderr, "replay: %s is not a 320 x 200 paletted or truecolour picture %s\n", path,
                 decoded.error.c_str());
    return 1;
  }
  for (int i = 0; i < pc::DAC_BYTES; ++i) {
    if (decoded.palette[i] != pc::DacTo8Bit(screen.dac[i])) {
      std::fprintf(stderr, "replay: palette entry %d differs\n", i / 3);
      return 1;
    }
  }
  int differing = 0;
  for (int i = 0; i < pc::FRAME_BYTES; ++i) {
    if (decoded.pixels[i] == screen.frame[i]) continue;
    if (differing++ == 0) {
      std::fprintf(stderr, "replay: first wrong pixel at (%d, %d): %d in the picture, %d replayed\n", i % 320, i / 320,
                   decoded.pixels[i], screen.frame[i]);
    }
  }
  if (differing > 0) {
    std::fprintf(stderr, "replay: %d pixels differ\n", differing);
    return 1;
  }
  std::printf("replay: pass %d, %llu triangles: the picture matches\n", pass, drawn);
  return 0;
}
