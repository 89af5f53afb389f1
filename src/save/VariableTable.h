// Scenario variables: a growable table of signed 32-bit values. Stream
// operations work on byte buffers (little-endian), as the flag table's do.
#pragma once

#include <span>
#include <vector>

#include "platform/api/WinTypes.h"
#include "save/ByteRange.h"

class CVariableTable {
 public:
  static constexpr LONG kInitialCount = 2048;
  // A scenario that asks for more than this is broken; refuse rather than allocate.
  static constexpr LONG kMaxCount = 1 << 22;

  CVariableTable();

  LONG GetCount() const { return count; }

  bool Resize(LONG n);
  void Set(LONG i, LONG value);
  void Increment(LONG i);
  void Decrement(LONG i);
  LONG Get(LONG i) const;
  void Fill(LONG first, LONG n, LONG value);
  // A value operand: a 30-bit signed number, a variable reference (bit 31)
  // and a random draw below the number (bit 30).
  LONG Evaluate(DWORD raw) const;
  void MoveBlock(LONG source, LONG destination, LONG n);

  void WriteAll(std::vector<BYTE>& out) const;
  // Reads as many values as the table holds and the input offers; the rest stays.
  void ReadAll(std::span<const BYTE> in);

  // Persistent variable area {i32 count; i32 values}; `area` starts at the count.
  ByteRange WriteRange(std::span<BYTE> area, LONG first, LONG last, LONG position) const;
  bool ReadRange(std::span<const BYTE> area, LONG first, LONG last, LONG position);

 private:
  bool Contains(long long i) const { return i >= 0 && i < count; }
  // Values of the area from `position` on that the table range first..last maps to.
  long long RangeLength(std::span<const BYTE> area, LONG& first, LONG last, LONG position) const;

  std::vector<LONG> values;
  LONG count = 0;
};
