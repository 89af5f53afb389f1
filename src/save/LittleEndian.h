// Little-endian field access for the save file's blocks and records.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/api/WinTypes.h"

// Each byte is widened to DWORD before its shift, so a high top byte cannot reach an int's sign
// bit. There is no range check: the caller must guarantee four bytes from `at`.
inline DWORD ReadU32(std::span<const BYTE> in, std::size_t at) {
  return static_cast<DWORD>(in[at]) | (static_cast<DWORD>(in[at + 1]) << 8) |
         (static_cast<DWORD>(in[at + 2]) << 16) | (static_cast<DWORD>(in[at + 3]) << 24);
}
inline WORD ReadU16(std::span<const BYTE> in, std::size_t at) {
  return static_cast<WORD>(in[at] | (in[at + 1] << 8));
}
inline void PutU32(std::span<BYTE> out, std::size_t at, DWORD v) {
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<BYTE>(v >> (8 * k));
}
inline void PutU16(std::span<BYTE> out, std::size_t at, WORD v) {
  out[at] = static_cast<BYTE>(v);
  out[at + 1] = static_cast<BYTE>(v >> 8);
}
// Grows the vector instead of needing room: 0x01020304 is appended as 04 03 02 01.
inline void AppendU32(std::vector<BYTE>& out, DWORD v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<BYTE>(v >> (8 * k)));
}
