/*
 * Turns an enciphered scenario buffer back into plain bytes, in place. Decipher looks for the end
 * marker first and builds the key only when it is there, so any other buffer keeps its content.
 * The key is rebuilt from constant tables on each call, so calls share no state.
 */
#include "interpreter/ScenarioDecipher.h"

#include <cstring>

const CScenarioDecipher theScenarioDecipher;

namespace {
int AlphabetOrder(char symbol) {
  const char* found = std::strchr(kScenarioAlphabet, symbol);
  return found ? static_cast<int>(found - kScenarioAlphabet) : 0;
}
}  // namespace

CScenarioDecipher::Key CScenarioDecipher::BuildKey() {
  // Each key byte mixes the order of eight consecutive table symbols.
  Key key{};
  constexpr std::size_t kSymbolsPerByte = kScenarioKeyTableSize / kScenarioKeySize;
  for (std::size_t k = 0; k < kScenarioKeySize; ++k) {
    // Eight base-36 digits overflow 32 bits and wrap, which is well defined for unsigned values;
    // XORing the four bytes then lets the upper ones count too.
    DWORD mixed = 0;
    for (std::size_t s = 0; s < kSymbolsPerByte; ++s)
      mixed = mixed * kScenarioAlphabetSize + AlphabetOrder(kScenarioKeyTable[k * kSymbolsPerByte + s]);
    key[k] = static_cast<BYTE>(mixed ^ (mixed >> 8) ^ (mixed >> 16) ^ (mixed >> 24));
  }
  return key;
}

std::array<BYTE, kScenarioEndMarkerSize> CScenarioDecipher::EndMarker() {
  std::array<BYTE, kScenarioEndMarkerSize> marker{};
  for (std::size_t i = 0; i < marker.size(); ++i) marker[i] = UnscrambleEndMarkerByte(i);
  return marker;
}

bool CScenarioDecipher::HasEndMarker(const BYTE* buffer, DWORD length) {
  if (!buffer || length < kScenarioEndMarkerSize) return false;
  const BYTE* tail = buffer + (length - kScenarioEndMarkerSize);
  for (std::size_t i = 0; i < kScenarioEndMarkerSize; ++i)
    if (tail[i] != UnscrambleEndMarkerByte(i)) return false;
  return true;
}

DWORD CScenarioDecipher::Decipher(const char* /*name*/, BYTE* buffer, DWORD length) const {
  if (!HasEndMarker(buffer, length)) return 1;
  const Key key = BuildKey();
  // The marker itself stays as it is: of 100 bytes, 0 to 83 are deciphered.
  const DWORD body = length - kScenarioEndMarkerSize;
  for (DWORD i = 0; i < body; ++i) buffer[i] = DecipherScenarioByte(buffer[i], key[i % kScenarioKeySize], i);
  return 1;
}
