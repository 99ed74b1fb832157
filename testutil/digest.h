#pragma once
// The digests that tests pin whole outputs by. FNV-1a (64-bit) for frames
// and pictures, whose pinned values only this project makes; SHA-256, from
// the system's libcrypto, where the value pinned was made elsewhere (the
// default colour table's, as the palette script records it).

#include <cstddef>
#include <cstdint>
#include <string>

namespace testutil {

// FNV-1a, 64-bit, of `size` bytes.
std::uint64_t Fnv1a(const std::uint8_t* bytes, std::size_t size);

// FNV-1a of the 64,000 bytes of a visible frame.
std::uint64_t FrameDigest(const std::uint8_t* frame);

// SHA-256 of `size` bytes, as 64 lowercase hex digits.
std::string Sha256(const std::uint8_t* bytes, std::size_t size);

}  // namespace testutil
