// A loaded scenario: its code moved to the start of a buffer with spare
// zero bytes behind it, and its label table resolved to code offsets.
#pragma once

#include <span>
#include <vector>

#include "platform/api/WinTypes.h"

class CScenarioDecipher;

enum class ScenarioLoadResult {
  kLoaded,
  kTooShort,     // below the minimum file size; no message
  kRefused,      // the decipher refused it, or the header does not fit the file
  kDebugBuild,   // a debug build, which the game never runs
  kUnknownMode,  // not a scenario file; no message
};

class CScenarioImage {
 public:
  // Deciphers, undoes the whole-body transform, resolves the labels and moves
  // the code; `image` is replaced only when the file loads.
  static ScenarioLoadResult Read(std::span<const BYTE> file, const CScenarioDecipher& decipher,
                                 CScenarioImage& image);

  // No code and no labels, over a zeroed buffer of `bufferSize` bytes.
  void Reset(DWORD bufferSize);
  void Release();

  bool IsEmpty() const { return buffer_.empty(); }
  const BYTE* Code() const { return buffer_.data(); }
  // The buffer holds the code plus zero bytes up to the file's length + 4.
  DWORD BufferSize() const { return static_cast<DWORD>(buffer_.size()); }
  DWORD CodeSize() const { return codeSize_; }
  DWORD LabelCount() const { return static_cast<DWORD>(labels_.size()); }
  // False when the index is outside the table or its offset outside the code.
  bool GetLabel(DWORD index, DWORD& offset) const;

 private:
  std::vector<BYTE> buffer_;
  std::vector<DWORD> labels_;
  DWORD codeSize_ = 0;
};
