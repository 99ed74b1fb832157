#pragma once
// What the fuzz targets watch for writes that stray: a buffer of their own
// with canary bytes on both sides, and the emulated machine, byte for byte,
// outside the 64,000 bytes of its visible frame. Under AddressSanitizer a
// write past either allocation is reported as well; the canaries and the
// copy catch the writes that stay inside an allocation but leave the surface
// or the palette.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pc/machine.h"
#include "screen/mode13h.h"

namespace fuzz {

[[noreturn]] inline void Fail(const char* target, const char* what, long at = -1) {
  if (at >= 0) {
    std::fprintf(stderr, "%s: %s (at %ld)\n", target, what, at);
  } else {
    std::fprintf(stderr, "%s: %s\n", target, what);
  }
  std::abort();
}

inline constexpr std::uint8_t CANARY = 0xA5;

// `size` bytes with `guard` canary bytes before and after, in one allocation.
class Guarded {
 public:
  Guarded(std::size_t size, std::size_t guard) : size_(size), guard_(guard), bytes_(size + 2 * guard) { Arm(); }
  std::uint8_t* data() { return bytes_.data() + guard_; }
  std::size_t size() const { return size_; }
  void Arm() {
    std::memset(bytes_.data(), CANARY, guard_);
    std::memset(bytes_.data() + guard_ + size_, CANARY, guard_);
  }
  // The offset from data() of the first canary byte that changed, or 0 if none did.
  long Stray() const {
    static const std::vector<std::uint8_t> canaries(guard_, CANARY);
    const std::uint8_t* after = bytes_.data() + guard_ + size_;
    if (std::memcmp(bytes_.data(), canaries.data(), guard_) == 0 && std::memcmp(after, canaries.data(), guard_) == 0) {
      return 0;
    }
    for (std::size_t i = 0; i < guard_; ++i) {
      if (bytes_[i] != CANARY) return static_cast<long>(i) - static_cast<long>(guard_);
      if (after[i] != CANARY) return static_cast<long>(size_ + i);
    }
    return 0;
  }

 private:
  std::size_t size_;
  std::size_t guard_;
  std::vector<std::uint8_t> bytes_;
};

// The machine object outside its visible frame: the rest of the segment,
// the members on either side of it, everything. Nothing the drawing routines
// do may change a byte of it.
class MachineOutsideFrame {
 public:
  MachineOutsideFrame()
      : base_(reinterpret_cast<const std::uint8_t*>(&pc::TheMachine())),
        frame_(static_cast<std::size_t>(VgaScreen - base_)),
        copy_(sizeof(pc::Machine)) {
    if (VgaScreen < base_ || frame_ + sizeof(ScreenSurface) > sizeof(pc::Machine)) {
      Fail("guard", "the visible frame is not inside the machine");
    }
  }
  void Arm() { std::memcpy(copy_.data(), base_, copy_.size()); }
  // The offset from VgaScreen of the first byte outside the frame that
  // changed, or 0 if none did.
  long Stray() const {
    const std::size_t end = frame_ + sizeof(ScreenSurface);
    if (std::memcmp(base_, copy_.data(), frame_) == 0 &&
        std::memcmp(base_ + end, copy_.data() + end, copy_.size() - end) == 0) {
      return 0;
    }
    for (std::size_t i = 0; i < copy_.size(); ++i) {
      if (i == frame_) i += sizeof(ScreenSurface);
      if (i < copy_.size() && base_[i] != copy_[i]) return static_cast<long>(i) - static_cast<long>(frame_);
    }
    return 0;
  }

 private:
  const std::uint8_t* base_;
  std::size_t frame_;
  std::vector<std::uint8_t> copy_;
};

// The offset of the first of `size` bytes where `a` and `b` differ, or -1.
inline long FirstDifference(const std::uint8_t* a, const std::uint8_t* b, std::size_t size) {
  if (std::memcmp(a, b, size) == 0) return -1;
  std::size_t i = 0;
  while (a[i] == b[i]) ++i;
  return static_cast<long>(i);
}

// Reads the fuzz input front to back; past its end every value is 0.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::int16_t Int16() {
    const std::uint16_t low = Byte();
    return static_cast<std::int16_t>(low | Byte() << 8);
  }
  std::size_t Left() const { return at_ < size_ ? size_ - at_ : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace fuzz
