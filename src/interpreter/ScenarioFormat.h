// Layout and build constants of scenario files: the header, the four
// whole-body transform modes, and the tables of the scenario cipher. The
// loader and the tools that write scenarios include this one header, so both
// sides always agree.
//
// The cipher only keeps casual readers away from the story text; it is not a
// secret, and its tables are fixed for the file format.
#pragma once

#include <array>
#include <cstddef>

#include "platform/api/WinTypes.h"

// Header: u32 code start, u16 mode (big-endian), u8 key byte, u8 reserved,
// then the label table up to the code start.
constexpr DWORD kScenarioHeaderSize = 8;
constexpr DWORD kScenarioLabelSize = 4;
// A file shorter than this is not a scenario.
constexpr DWORD kScenarioMinFileSize = 10;
// Spare bytes after the code, so that whole 32-bit words can be moved.
constexpr DWORD kScenarioBufferSlack = 4;

// The whole-body transform, selected by the big-endian mode word.
enum ScenarioMode : WORD {
  kScenarioModeComplement = 0x4E31,
  kScenarioModeRotation = 0x5232,
  kScenarioModeXor = 0x5833,
  kScenarioModeDebug = 0x4430,  // a debug build; the game refuses it
};

// Undoing a transform, byte by byte; the writers apply the inverse.
constexpr BYTE UndoComplement(BYTE b) { return static_cast<BYTE>(~b); }
constexpr BYTE ApplyComplement(BYTE b) { return static_cast<BYTE>(~b); }
constexpr BYTE UndoRotation(BYTE b) { return static_cast<BYTE>((b << 6) | (b >> 2)); }
constexpr BYTE ApplyRotation(BYTE b) { return static_cast<BYTE>((b << 2) | (b >> 6)); }
constexpr BYTE UndoXor(BYTE b, BYTE key) { return static_cast<BYTE>(b ^ key); }
constexpr BYTE ApplyXor(BYTE b, BYTE key) { return static_cast<BYTE>(b ^ key); }

// ---- Cipher ---------------------------------------------------------------

constexpr std::size_t kScenarioAlphabetSize = 36;
constexpr std::size_t kScenarioKeyTableSize = 2048;
constexpr std::size_t kScenarioKeySize = 256;
constexpr std::size_t kScenarioEndMarkerSize = 16;

// The 36 symbols of the key table, in an order of their own.
constexpr char kScenarioAlphabet[kScenarioAlphabetSize + 1] = "K3QZ8VW1MRX0TLC5HYD9JBG2FPN7AS4EU6IO";

namespace scenario_cipher_detail {
constexpr std::array<char, kScenarioKeyTableSize> MakeKeyTable() {
  std::array<char, kScenarioKeyTableSize> table{};
  DWORD state = 0x2F6B1D3Au;
  for (char& c : table) {
    state = state * 1103515245u + 12345u;
    c = kScenarioAlphabet[(state >> 16) % kScenarioAlphabetSize];
  }
  return table;
}
}  // namespace scenario_cipher_detail

// 2048 symbols of the alphabet; the key is built from them at run time.
constexpr std::array<char, kScenarioKeyTableSize> kScenarioKeyTable = scenario_cipher_detail::MakeKeyTable();

// The end marker of an enciphered file, scrambled: byte i is stored XORed
// with (0x5A + 29 * i).
constexpr BYTE kScenarioEndMarkerScrambled[kScenarioEndMarkerSize] = {
    0xD5, 0x24, 0xD8, 0xE2, 0x8D, 0xA5, 0x25, 0x76, 0x07, 0x1E, 0x30, 0xDC, 0xF2, 0xC8, 0x8E, 0xDE};

constexpr BYTE UnscrambleEndMarkerByte(std::size_t i) {
  return static_cast<BYTE>(kScenarioEndMarkerScrambled[i] ^ static_cast<BYTE>(0x5A + 29 * i));
}

// The cipher of byte `position` of a file with key byte `k` = key[position % 256].
constexpr BYTE EncipherScenarioByte(BYTE plain, BYTE k, DWORD position) {
  return static_cast<BYTE>((plain ^ k) + position * 7);
}
constexpr BYTE DecipherScenarioByte(BYTE cipher, BYTE k, DWORD position) {
  return static_cast<BYTE>(static_cast<BYTE>(cipher - position * 7) ^ k);
}
