#pragma once
// Whole files written in one call, for the screenshots and the captures:
// either every byte is there, or the reason it is not (and no half file).

#include <cstdint>
#include <span>
#include <string>

namespace frontend {

enum class FileMode {
  CREATE_NEW,  // fail with EEXIST rather than touch a file that is there
  REPLACE,     // create, or truncate what is there
};

// Writes `bytes` to `path`. Returns an empty string on success, else the
// reason (strerror's words); a file left half-written is removed.
// `exists` is set when CREATE_NEW found the name taken.
std::string WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes,
                           FileMode mode, bool* exists = nullptr);

}  // namespace frontend
