// Little-endian reading over a byte span that never leaves it. A read past the
// end fails, yields zero and leaves the reader failed, so a parser reads a run
// of fields and checks Ok() once.
#pragma once

#include <cstddef>
#include <span>

#include "platform/api/WinTypes.h"

class CByteReader {
 public:
  explicit CByteReader(std::span<const BYTE> bytes) : bytes_(bytes) {}

  bool Ok() const { return ok_; }
  std::size_t Position() const { return position_; }
  std::size_t Remaining() const { return ok_ ? bytes_.size() - position_ : 0; }
  bool AtEnd() const { return Remaining() == 0; }

  BYTE U8() {
    std::span<const BYTE> b = Bytes(1);
    return b.empty() ? 0 : b[0];
  }
  WORD U16() {
    std::span<const BYTE> b = Bytes(2);
    return b.empty() ? 0 : static_cast<WORD>(b[0] | (b[1] << 8));
  }
  DWORD U32() {
    std::span<const BYTE> b = Bytes(4);
    if (b.empty()) return 0;
    return static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) | (static_cast<DWORD>(b[2]) << 16) |
           (static_cast<DWORD>(b[3]) << 24);
  }
  LONG I32() { return static_cast<LONG>(U32()); }

  // The next n bytes (empty and failed when fewer remain).
  std::span<const BYTE> Bytes(std::size_t n) {
    if (!ok_ || n > bytes_.size() - position_) {
      ok_ = false;
      return {};
    }
    std::span<const BYTE> out = bytes_.subspan(position_, n);
    position_ += n;
    return out;
  }
  bool Skip(std::size_t n) { return Bytes(n).size() == n && ok_; }
  bool Seek(std::size_t position) {
    if (!ok_ || position > bytes_.size()) return ok_ = false;
    position_ = position;
    return true;
  }

 private:
  std::span<const BYTE> bytes_;
  std::size_t position_ = 0;
  bool ok_ = true;
};
