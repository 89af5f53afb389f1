/*
 * Stores bits eight to a byte, lowest bit first; reads past the end give false, while writes there
 * grow the storage, even when clearing a bit.
 */
#include "save/BitArray.h"

#include <new>

CBitArray::CBitArray() : storage(kInitialByteCount, 0), byteCount(kInitialByteCount), bitCount(kInitialByteCount * 8) {}

bool CBitArray::Grow(DWORD n) {
  const unsigned long long grown = static_cast<unsigned long long>(byteCount) + n;
  if (grown > kMaxByteCount) return false;
  try {
    storage.resize(static_cast<std::size_t>(grown), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  byteCount = static_cast<DWORD>(grown);
  bitCount = byteCount * 8;
  return true;
}

bool CBitArray::Get(DWORD i) const { return i < bitCount && ((storage[i / 8] >> (i % 8)) & 1); }

void CBitArray::Set(DWORD i, bool on) {
  if (i >= bitCount) {
    // The growth step counts bytes, not bits: (i + 31) rounded down to 32.
    const unsigned long long step = (static_cast<unsigned long long>(i) + 31) & ~31ull;
    // Setting bit 2048 in a new array gives a step of 2048, so Grow extends 256 bytes to 2304, or
    // 18432 bits.
    if (step > kMaxByteCount || !Grow(static_cast<DWORD>(step)) || i >= bitCount) return;
  }
  const BYTE mask = static_cast<BYTE>(1u << (i % 8));
  if (on)
    storage[i / 8] |= mask;
  else
    storage[i / 8] &= static_cast<BYTE>(~mask);
}
