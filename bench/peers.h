#pragma once
// Other rasterisers timed on the same stream, each drawing into a 320 x 200
// buffer of its own. Each is built only when its library is installed; a peer
// prepares its own form of the triangles before anything is timed, so a pass
// is the library's drawing calls and nothing else.

#include <cstddef>
#include <string>
#include <vector>

#include "testutil/stream.h"

namespace bench {

using testutil::Triangle;

// How many of the demo's triangles the benchmark draws; a slow peer's share
// of every stream is counted against it.
inline constexpr std::size_t STREAM_TRIANGLES = 1'000'000;

struct Peer {
  std::string name;
  std::string id;    // the benchmark's name for it
  std::string note;  // what it draws into, for the summary
  // How many triangles from the start of the stream a pass draws: all of
  // them, unless the library is so slow that the whole stream would take
  // over the benchmark's time.
  std::size_t triangles;
  // Makes the library's own form of the first `count` triangles; false when
  // the library could not start.
  bool (*prepare)(const Triangle* stream, std::size_t count);
  void (*pass)();  // those triangles, in order
};

// The peers this build has, in the order they are reported.
std::vector<Peer> Peers();

}  // namespace bench
