// The fill fuzz target outside libFuzzer: its committed seeds, then a fixed
// series of made-up inputs, handed to it one after another. It is built with
// the other tests, by the compiler that makes a copy of the fills per
// processor level, so every copy meets the fuzz target's checks on every
// build, not only in the fuzzing build's one copy. A failed check aborts,
// naming the routine and its copy.
//   fill_fuzz_inputs SEEDS_DIR COUNT

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fill_fuzz_inputs SEEDS_DIR COUNT\n");
    return 2;
  }
  std::size_t seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    ++seeds;
  }
  // Corners near the screen mostly, so that most polygons draw spans of
  // every length; now and then anywhere in the 16-bit plane.
  std::mt19937 random(22);
  const long count = std::atol(argv[2]);
  for (long i = 0; i < count; ++i) {
    const int corners = std::uniform_int_distribution<int>(0, i % 8 == 0 ? 64 : 6)(random);
    std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(corners), static_cast<std::uint8_t>(random()),
                                       static_cast<std::uint8_t>(random())};
    const bool anywhere = i % 16 == 0;
    for (int c = 0; c < corners; ++c) {
      const int x =
          anywhere ? static_cast<std::int16_t>(random()) : std::uniform_int_distribution<int>(-40, 360)(random);
      const int y =
          anywhere ? static_cast<std::int16_t>(random()) : std::uniform_int_distribution<int>(-40, 240)(random);
      for (const int v : {x, y}) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
      }
    }
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  }
  std::printf("fill_fuzz_inputs: %zu seeds and %ld made-up inputs, every check held\n", seeds, count);
  return 0;
}
