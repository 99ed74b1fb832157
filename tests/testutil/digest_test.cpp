// The digests on known values, so that a pinned digest that fails points at
// what it digests and not at the digest.

#include "testutil/digest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

const std::uint8_t* Bytes(const char* text) { return reinterpret_cast<const std::uint8_t*>(text); }

TEST(Sha256, KnownDigest) {
  EXPECT_EQ(testutil::Sha256(Bytes("abc"), 3), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Fnv1a, KnownDigests) {
  EXPECT_EQ(testutil::Fnv1a(Bytes(""), 0), 0xcbf29ce484222325u);
  EXPECT_EQ(testutil::Fnv1a(Bytes("a"), 1), 0xaf63dc4c8601ec8cu);
  EXPECT_EQ(testutil::Fnv1a(Bytes("foobar"), 6), 0x85944171f73967e8u);
}

}  // namespace
