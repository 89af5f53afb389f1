/*
 * Holds a resizable table of flags packed eight to a byte, lowest bit first, and changes, tests,
 * moves and serializes them. Single flags go through Test and SetFlag, while patterns compare
 * whole bytes through FlagByte. Saved ranges use a four-byte flag count followed by packed bits:
 * SaveRange and LoadRange handle a separate block, WriteRange and ReadRange a bit position inside
 * a larger area. Those ranges are clamped to the table, and a stored count is limited by the bytes
 * present.
 */
#include "save/FlagTable.h"

#include <algorithm>
#include <new>

#include "save/LittleEndian.h"

namespace {

constexpr BYTE kPatternEnd = 255;
constexpr std::size_t kCountBytes = 4;

// Rounds up to whole bytes: 8 flags need 1 byte, 9 need 2. The count must not be 0, as the
// subtraction would wrap.
DWORD BytesFor(DWORD flags) { return (flags - 1) / 8 + 1; }

bool PackedBit(std::span<const BYTE> packed, std::size_t bit) {
  return (packed[bit / 8] >> (bit % 8)) & 1;
}

void SetPackedBit(std::span<BYTE> packed, std::size_t bit, bool on) {
  const BYTE mask = static_cast<BYTE>(1u << (bit % 8));
  if (on)
    packed[bit / 8] |= mask;
  else
    packed[bit / 8] &= static_cast<BYTE>(~mask);
}

// Bits of an area that a range of n stored bits starting at `position` may
// use: bounded by the area's own count and by the bytes actually present.
long long AreaBitsFrom(std::span<const BYTE> area, long long position) {
  if (area.size() < kCountBytes) return 0;
  // Read as signed, so a count with its top bit set is negative and leaves no usable bits.
  const long long stored = static_cast<LONG>(ReadU32(area, 0));
  const long long present = static_cast<long long>(area.size() - kCountBytes) * 8;
  return std::max(0LL, std::min(stored, present) - position);
}

}  // namespace

CFlagTable::CFlagTable()
    : bits(BytesFor(kInitialFlagCount), 0), flagCount(kInitialFlagCount), byteCount(BytesFor(kInitialFlagCount)) {}

bool CFlagTable::Resize(DWORD n) {
  if (n == 0 || n > kMaxFlagCount) return false;
  const DWORD newBytes = BytesFor(n);
  try {
    // The new storage is filled before the swap, so a failed allocation leaves the table
    // unchanged.
    std::vector<BYTE> grown(newBytes, 0);
    std::copy_n(bits.begin(), std::min(newBytes, byteCount), grown.begin());
    bits.swap(grown);
  } catch (const std::bad_alloc&) {
    return false;
  }
  flagCount = n;
  byteCount = newBytes;
  return true;
}

// Does no bounds check; callers must keep i below flagCount.
void CFlagTable::SetFlag(DWORD i, bool on) { SetPackedBit(bits, i, on); }

bool CFlagTable::Apply(DWORD i, int op) {
  if (i >= flagCount) return false;
  switch (op) {
    case 0: SetFlag(i, false); break;
    case 1: SetFlag(i, true); break;
    case 2: SetFlag(i, !Test(i)); break;
    default: break;
  }
  return true;
}

bool CFlagTable::ApplyRange(DWORD first, DWORD last, int op) {
  // The wider counter lets the loop end when last is the largest DWORD. On failure the flags
  // already changed stay changed.
  for (unsigned long long i = first; i <= last; ++i)
    if (!Apply(static_cast<DWORD>(i), op)) return false;
  return true;
}

bool CFlagTable::Test(DWORD i) const { return i < flagCount && PackedBit(bits, i); }

void CFlagTable::MoveBlock(DWORD source, DWORD destination, DWORD count) {
  const long long sourceLast = static_cast<long long>(source) + count - 1;
  const long long destinationLast = static_cast<long long>(destination) + count - 1;
  const auto inside = [this](long long i) { return i >= 0 && i < static_cast<long long>(flagCount); };
  // A block that does not fit as a whole is not moved at all.
  if (!inside(source) || !inside(sourceLast) || !inside(destination) || !inside(destinationLast)) return;
  // Copy in the direction that never reads a flag already overwritten.
  if (source < destination) {
    for (long long k = static_cast<long long>(count) - 1; k >= 0; --k)
      SetFlag(static_cast<DWORD>(destination + k), Test(static_cast<DWORD>(source + k)));
  } else {
    for (DWORD k = 0; k < count; ++k) SetFlag(destination + k, Test(source + k));
  }
}

void CFlagTable::SetPattern(int slot, const BYTE* bytes, std::size_t length) {
  if (slot < 0 || slot >= kPatternSlots) return;
  // A null pointer stores an empty pattern, which still counts as set for EvaluatePattern.
  patterns[slot].emplace(bytes, bytes + (bytes ? length : 0));
}

BYTE CFlagTable::FlagByte(std::size_t index) const { return index < byteCount ? bits[index] : 0; }

// One group {u16 first byte; u16 count; masks}. The pattern's stored length
// bounds the walk: a group cut short checks the masks it has, then ends.
bool CFlagTable::GroupPasses(const std::vector<BYTE>& pattern, std::size_t& pos, int sense) const {
  if (pattern.size() - pos < 4) {
    pos = pattern.size();
    return true;
  }
  const std::size_t firstByte = ReadU16(pattern, pos);
  const std::size_t count = ReadU16(pattern, pos + 2);
  pos += 4;
  const std::size_t masks = std::min(count, pattern.size() - pos);
  for (std::size_t k = 0; k < masks; ++k) {
    const BYTE mask = pattern[pos + k];
    const BYTE masked = FlagByte(firstByte + k) & mask;
    // Sense 0 wants all bits of the mask on, sense 1 wants them all off. With mask 6, flag byte 7
    // passes sense 0 and flag byte 1 passes sense 1.
    if (masked != (sense == 0 ? mask : 0)) return false;
  }
  pos += masks;
  return true;
}

// Mode 0 asks whether all masked flags are on, 1 whether all are off, 2 whether at least one is
// on, 3 whether at least one is off. Modes 2 and 3 run the opposite "all" test and succeed at the
// first group that fails it. An empty pattern is therefore true for modes 0 and 1 and false for 2
// and 3.
bool CFlagTable::EvaluatePattern(int slot, int mode) const {
  if (slot < 0 || slot >= kPatternSlots || !patterns[slot] || mode < 0 || mode > 3) return false;
  const std::vector<BYTE>& pattern = *patterns[slot];
  const bool allMode = mode <= 1;
  const int sense = allMode ? mode : 3 - mode;
  std::size_t pos = 0;
  while (pos < pattern.size() && pattern[pos] != kPatternEnd)
    if (!GroupPasses(pattern, pos, sense)) return !allMode;
  return allMode;
}

void CFlagTable::WriteAll(std::vector<BYTE>& out) const { out.insert(out.end(), bits.begin(), bits.end()); }

// Shorter input leaves the remaining bytes as they were; longer input is cut at the table's size.
void CFlagTable::ReadAll(std::span<const BYTE> in) {
  std::copy_n(in.begin(), std::min<std::size_t>(in.size(), byteCount), bits.begin());
}

// With 100 flags, 90 to 200 is cut to 90 to 99 and gives 10; a reversed range such as 5 to 3 gives
// 0.
long long CFlagTable::ClampedRangeLength(DWORD first, DWORD last) const {
  const long long top = static_cast<long long>(flagCount) - 1;
  return std::max(0LL, std::min<long long>(last, top) - std::min<long long>(first, top) + 1);
}

std::vector<BYTE> CFlagTable::SaveRange(DWORD first, DWORD last) const {
  const DWORD start = std::min(first, flagCount - 1);
  const auto n = static_cast<std::size_t>(ClampedRangeLength(first, last));
  std::vector<BYTE> block;
  AppendU32(block, static_cast<DWORD>(n));
  // Ten flags take 4 + 2 = 6 bytes.
  block.resize(kCountBytes + (n + 7) / 8, 0);
  const std::span<BYTE> packed = std::span<BYTE>(block).subspan(kCountBytes);
  for (std::size_t k = 0; k < n; ++k) SetPackedBit(packed, k, Test(start + static_cast<DWORD>(k)));
  return block;
}

bool CFlagTable::LoadRange(std::span<const BYTE> block, DWORD first, DWORD last) {
  const DWORD start = std::min(first, flagCount - 1);
  const long long n = ClampedRangeLength(first, last);
  long long stored = block.size() < kCountBytes ? 0 : static_cast<LONG>(ReadU32(block, 0));
  const long long present = block.size() < kCountBytes ? 0 : (block.size() - kCountBytes) * 8LL;
  // Flags of the range beyond what the block holds are cleared by the loop below, not left as they
  // were.
  stored = std::min({std::max(stored, 0LL), n, present});
  for (long long k = 0; k < n; ++k)
    SetFlag(start + static_cast<DWORD>(k), k < stored && PackedBit(block.subspan(kCountBytes), k));
  return true;
}

ByteRange CFlagTable::WriteRange(std::span<BYTE> area, DWORD first, DWORD last, LONG position) const {
  if (position < 0) return {};
  const long long n = std::min(ClampedRangeLength(first, last), AreaBitsFrom(area, position));
  if (n <= 0) return {};
  const DWORD start = std::min(first, flagCount - 1);
  const std::span<BYTE> packed = area.subspan(kCountBytes);
  for (long long k = 0; k < n; ++k) SetPackedBit(packed, position + k, Test(start + static_cast<DWORD>(k)));
  const std::size_t firstByte = static_cast<std::size_t>(position) / 8;
  const std::size_t lastByte = static_cast<std::size_t>(position + n - 1) / 8;
  // The range covers the touched bytes, offset by the count field: 4 flags at position 6 fill bits
  // 6 to 9, so the result is offset 4, length 2.
  return {kCountBytes + firstByte, lastByte - firstByte + 1};
}

// Unlike LoadRange, flags beyond the stored bits keep their values, and false means that nothing
// was read.
bool CFlagTable::ReadRange(std::span<const BYTE> area, DWORD first, DWORD last, LONG position) {
  if (position < 0) return false;
  const long long n = std::min(ClampedRangeLength(first, last), AreaBitsFrom(area, position));
  if (n <= 0) return false;
  const DWORD start = std::min(first, flagCount - 1);
  for (long long k = 0; k < n; ++k)
    SetFlag(start + static_cast<DWORD>(k), PackedBit(area.subspan(kCountBytes), position + k));
  return true;
}
