/*
 * Holds a table of signed 32-bit values and keeps indexes from outside harmless: a read beyond the
 * table gives 0 and a single write beyond it is dropped. Packed operands are decoded against the
 * same table. The byte-buffer methods move values as 32-bit words, and the two range methods share
 * one length calculation that clips to both the table and the stored area before an element is
 * touched.
 */
#include "save/VariableTable.h"

#include <algorithm>
#include <new>

#include "platform/api/Random.h"
#include "save/LittleEndian.h"

namespace {

constexpr std::size_t kCountBytes = 4;
constexpr DWORD kVariableBit = 0x80000000u;
constexpr DWORD kRandomBit = 0x40000000u;

// The sum is made in 64 bits and then cut to 32, so 2147483647 + 1 becomes -2147483648 without a
// signed overflow.
LONG Wrap(long long v) { return static_cast<LONG>(static_cast<DWORD>(v)); }

// Values 30 bits wide, sign-extended from bit 29.
LONG SignExtend30(DWORD raw) {
  const DWORD low = raw & 0x3FFFFFFFu;
  // 0x3FFFFFFF has bit 29 set, gets the two top bits filled and becomes -1.
  return (low & 0x20000000u) ? static_cast<LONG>(low | 0xC0000000u) : static_cast<LONG>(low);
}

}  // namespace

CVariableTable::CVariableTable() : values(kInitialCount, 0), count(kInitialCount) {}

bool CVariableTable::Resize(LONG n) {
  if (n <= 0 || n > kMaxCount) return false;
  try {
    // The new table is complete before the swap, so a failed allocation leaves the old values and
    // count in force. Added values start at 0.
    std::vector<LONG> grown(static_cast<std::size_t>(n), 0);
    std::copy_n(values.begin(), std::min(n, count), grown.begin());
    values.swap(grown);
  } catch (const std::bad_alloc&) {
    return false;
  }
  count = n;
  return true;
}

void CVariableTable::Set(LONG i, LONG value) {
  if (Contains(i)) values[i] = value;
}

void CVariableTable::Increment(LONG i) {
  if (Contains(i)) values[i] = Wrap(static_cast<long long>(values[i]) + 1);
}

void CVariableTable::Decrement(LONG i) {
  if (Contains(i)) values[i] = Wrap(static_cast<long long>(values[i]) - 1);
}

LONG CVariableTable::Get(LONG i) const { return Contains(i) ? values[i] : 0; }

void CVariableTable::Fill(LONG first, LONG n, LONG value) {
  // The 64-bit sum cannot overflow. With first -2 and n 5 the end is 3, so values 0 to 2 are
  // written.
  const long long end = std::min<long long>(static_cast<long long>(first) + n, count);
  for (long long i = std::max<long long>(first, 0); i < end; ++i) values[i] = value;
}

LONG CVariableTable::Evaluate(DWORD raw) const {
  long long x = SignExtend30(raw);
  // The variable is looked up before the random bit is applied, so with both bits set the draw is
  // limited by the variable's value. A limit of 0 returns early because it cannot be a divisor.
  if (raw & kVariableBit) x = Contains(x) ? values[x] : 0;
  if (!(raw & kRandomBit) || x == 0) return static_cast<LONG>(x);
  const long long r = NextRandom();
  return Wrap(x > 0 ? r % x : -(r % -x));
}

void CVariableTable::MoveBlock(LONG source, LONG destination, LONG n) {
  const long long sourceLast = static_cast<long long>(source) + n - 1;
  const long long destinationLast = static_cast<long long>(destination) + n - 1;
  if (!Contains(source) || !Contains(sourceLast) || !Contains(destination) || !Contains(destinationLast)) return;
  // std::copy_backward / std::copy pick the direction that keeps overlaps intact.
  const auto from = values.begin() + source;
  if (source < destination)
    std::copy_backward(from, from + n, values.begin() + destination + n);
  else
    std::copy(from, from + n, values.begin() + destination);
}

void CVariableTable::WriteAll(std::vector<BYTE>& out) const {
  out.reserve(out.size() + values.size() * 4);
  for (LONG v : values) AppendU32(out, static_cast<DWORD>(v));
}

void CVariableTable::ReadAll(std::span<const BYTE> in) {
  const std::size_t n = std::min<std::size_t>(in.size() / 4, values.size());
  for (std::size_t i = 0; i < n; ++i) values[i] = static_cast<LONG>(ReadU32(in, i * 4));
}

long long CVariableTable::RangeLength(std::span<const BYTE> area, LONG& first, LONG last, LONG position) const {
  if (position < 0 || area.size() < kCountBytes) return 0;
  // The clipped start goes back through the reference, and the callers index with it. For 2048
  // values, range 2040 to 3000, position 5 and 10 stored values that are all present, the table
  // offers 8, the area 5, and the result is 5.
  first = std::min(std::max(first, 0), count - 1);
  const long long top = std::min(last, count - 1);
  const long long stored = static_cast<LONG>(ReadU32(area, 0));
  const long long present = static_cast<long long>((area.size() - kCountBytes) / 4);
  const long long room = std::min(stored, present) - position;
  return std::max(0LL, std::min(top - first + 1, room));
}

ByteRange CVariableTable::WriteRange(std::span<BYTE> area, LONG first, LONG last, LONG position) const {
  const long long n = RangeLength(area, first, last, position);
  if (n <= 0) return {};
  const std::size_t at = kCountBytes + static_cast<std::size_t>(position) * 4;
  for (long long k = 0; k < n; ++k) PutU32(area, at + k * 4, static_cast<DWORD>(values[first + k]));
  return {at, static_cast<std::size_t>(n) * 4};
}

bool CVariableTable::ReadRange(std::span<const BYTE> area, LONG first, LONG last, LONG position) {
  const long long n = RangeLength(area, first, last, position);
  if (n <= 0) return false;
  const std::size_t at = kCountBytes + static_cast<std::size_t>(position) * 4;
  for (long long k = 0; k < n; ++k) values[first + k] = static_cast<LONG>(ReadU32(area, at + k * 4));
  return true;
}
