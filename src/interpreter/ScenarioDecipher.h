// Recognises enciphered scenario files by their end marker and deciphers
// them in place; plain files pass through untouched.
#pragma once

#include <array>
#include <cstddef>

#include "interpreter/ScenarioFormat.h"
#include "platform/api/WinTypes.h"

class CScenarioDecipher {
 public:
  using Key = std::array<BYTE, kScenarioKeySize>;

  CScenarioDecipher() = default;
  virtual ~CScenarioDecipher() = default;

  // 1: the buffer now holds a plain scenario file (it had no marker, or it
  // has been deciphered); 0: the file is refused. The name is not used.
  DWORD Decipher(const char* name, BYTE* buffer, DWORD length) const;

  // The key, built from the key table through the alphabet's order. The
  // writer of enciphered files uses the same key.
  static Key BuildKey();
  static bool HasEndMarker(const BYTE* buffer, DWORD length);
  static std::array<BYTE, kScenarioEndMarkerSize> EndMarker();
};

// The program's one decipher.
extern const CScenarioDecipher theScenarioDecipher;
