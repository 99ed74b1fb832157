/*
 * Turns byte buffers into short values a test can pin: a 64-bit FNV-1a hash worked out here, which
 * frames go through too, and a SHA-256 that libcrypto computes and this code spells in hex.
 */
#include "testutil/digest.h"

#include <openssl/evp.h>

#include <cstdio>
#include <stdexcept>

#include "screen/mode13h.h"

namespace testutil {

std::uint64_t Fnv1a(const std::uint8_t* bytes, std::size_t size) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

std::uint64_t FrameDigest(const std::uint8_t* frame) { return Fnv1a(frame, sizeof(ScreenSurface)); }

std::string Sha256(const std::uint8_t* bytes, std::size_t size) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes, size, digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("libcrypto made no SHA-256");
  }
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    char pair[3];
    // The zero padding keeps two digits a byte, 0x0A giving "0a"; pair's third char holds the
    // terminator.
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

}  // namespace testutil
