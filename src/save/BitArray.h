// Read marks of the scenario's read blocks: a bit array that grows when a
// bit beyond its end is set. Memory only; never saved.
#pragma once

#include <vector>

#include "platform/api/WinTypes.h"

class CBitArray {
 public:
  static constexpr DWORD kInitialByteCount = 256;
  // Growth past this size is refused and the write dropped.
  static constexpr DWORD kMaxByteCount = 1u << 24;

  CBitArray();
  virtual ~CBitArray() = default;

  DWORD GetByteCount() const { return byteCount; }
  DWORD GetBitCount() const { return bitCount; }

  bool Grow(DWORD n);
  bool Get(DWORD i) const;
  void Set(DWORD i, bool on);

 private:
  std::vector<BYTE> storage;
  DWORD byteCount = 0;
  DWORD bitCount = 0;
};
