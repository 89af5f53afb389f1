// Scenario flags: a growable bit table plus the 100 condition patterns that
// the conditional-jump opcodes test. Stream operations work on byte buffers;
// the save file code moves those bytes to and from disk.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "platform/api/WinTypes.h"
#include "save/ByteRange.h"

class CFlagTable {
 public:
  static constexpr DWORD kInitialFlagCount = 2048;
  static constexpr int kPatternSlots = 100;
  // A scenario that asks for more than this is broken; refuse rather than allocate.
  static constexpr DWORD kMaxFlagCount = 1u << 27;

  CFlagTable();

  DWORD GetFlagCount() const { return flagCount; }
  DWORD GetByteCount() const { return byteCount; }

  bool Resize(DWORD n);
  bool Apply(DWORD i, int op);
  bool ApplyRange(DWORD first, DWORD last, int op);
  bool Test(DWORD i) const;
  void MoveBlock(DWORD source, DWORD destination, DWORD count);

  void SetPattern(int slot, const BYTE* bytes, std::size_t length);
  bool EvaluatePattern(int slot, int mode) const;

  // All flag bytes, as a save record or the message-flag run stores them.
  void WriteAll(std::vector<BYTE>& out) const;
  // Copies as many bytes as the table holds and the input offers; the rest stays.
  void ReadAll(std::span<const BYTE> in);
  std::span<const BYTE> Bytes() const { return bits; }

  // Block {i32 count; packed flags}: the shared flag block.
  std::vector<BYTE> SaveRange(DWORD first, DWORD last) const;
  bool LoadRange(std::span<const BYTE> block, DWORD first, DWORD last);

  // Persistent flag area {i32 count; packed bits}; `area` starts at the count.
  // WriteRange changes only the bits it covers and returns the bytes it touched.
  ByteRange WriteRange(std::span<BYTE> area, DWORD first, DWORD last, LONG position) const;
  bool ReadRange(std::span<const BYTE> area, DWORD first, DWORD last, LONG position);

 private:
  void SetFlag(DWORD i, bool on);
  BYTE FlagByte(std::size_t index) const;
  bool GroupPasses(const std::vector<BYTE>& pattern, std::size_t& pos, int sense) const;
  // The number of flags a range operation moves: first and last clamped to the table.
  long long ClampedRangeLength(DWORD first, DWORD last) const;

  std::vector<BYTE> bits;
  DWORD flagCount = 0;
  DWORD byteCount = 0;
  std::array<std::optional<std::vector<BYTE>>, kPatternSlots> patterns;
};
