/*
 * Splits a scenario file into its label offsets and its code. Read works on a padded copy: it
 * deciphers it, undoes the body transform, takes out the labels and moves the code to the front,
 * where offsets count from 0. The target image is assigned only at the end, so a failed read
 * leaves it unchanged.
 */
#include "interpreter/ScenarioImage.h"

#include <algorithm>
#include <cstring>

#include "interpreter/ScenarioDecipher.h"
#include "interpreter/ScenarioFormat.h"
#include "save/LittleEndian.h"

namespace {
// Undoes the transform of bytes 8 to the end; false for a mode that is none
// of ours (the debug mode is told apart by the caller).
bool UndoBodyTransform(WORD mode, BYTE key, BYTE* body, DWORD size) {
  switch (mode) {
    case kScenarioModeComplement:
      std::transform(body, body + size, body, UndoComplement);
      return true;
    case kScenarioModeRotation:
      std::transform(body, body + size, body, UndoRotation);
      return true;
    case kScenarioModeXor:
      std::transform(body, body + size, body, [key](BYTE b) { return UndoXor(b, key); });
      return true;
    default:
      return false;
  }
}
}  // namespace

ScenarioLoadResult CScenarioImage::Read(std::span<const BYTE> file, const CScenarioDecipher& decipher,
                                        CScenarioImage& image) {
  if (file.size() < kScenarioMinFileSize) return ScenarioLoadResult::kTooShort;
  // Keeps the cast to DWORD and the added slack from wrapping.
  if (file.size() > 0x7FFFFFFFu) return ScenarioLoadResult::kRefused;
  const DWORD length = static_cast<DWORD>(file.size());
  std::vector<BYTE> buffer(length + kScenarioBufferSlack, 0);
  std::copy(file.begin(), file.end(), buffer.begin());

  // Has to come before the mode is read, since the cipher covers the header too.
  if (decipher.Decipher(nullptr, buffer.data(), length) == 0) return ScenarioLoadResult::kRefused;

  const WORD mode = static_cast<WORD>((buffer[4] << 8) | buffer[5]);
  if (mode == kScenarioModeDebug) return ScenarioLoadResult::kDebugBuild;
  if (!UndoBodyTransform(mode, buffer[6], buffer.data() + kScenarioHeaderSize, length - kScenarioHeaderSize))
    return ScenarioLoadResult::kUnknownMode;

  // The code start ends the label table; one outside the file is refused
  // rather than letting the label count or the move size wrap.
  const DWORD codeStart = ReadU32(buffer, 0);
  if (codeStart < kScenarioHeaderSize || codeStart > length) return ScenarioLoadResult::kRefused;

  // A code start of 20 gives (20 - 8) / 4 = 3 labels; a remainder is dropped, so 22 gives 3 as
  // well.
  const DWORD labelCount = (codeStart - kScenarioHeaderSize) / kScenarioLabelSize;
  std::vector<DWORD> labels(labelCount);
  for (DWORD i = 0; i < labelCount; ++i)
    labels[i] = ReadU32(buffer, kScenarioHeaderSize + i * kScenarioLabelSize);

  const DWORD codeSize = length - codeStart;
  std::memmove(buffer.data(), buffer.data() + codeStart, codeSize);
  // Clears what the move left behind: 100 bytes with code start 20 become 80 of code and 24 zeros,
  // slack included.
  std::fill(buffer.begin() + codeSize, buffer.end(), 0);

  image.buffer_ = std::move(buffer);
  image.labels_ = std::move(labels);
  image.codeSize_ = codeSize;
  return ScenarioLoadResult::kLoaded;
}

// A label at or past the end of the code counts as missing; offset is then not written.
bool CScenarioImage::GetLabel(DWORD index, DWORD& offset) const {
  if (index >= labels_.size() || labels_[index] >= codeSize_) return false;
  offset = labels_[index];
  return true;
}

// With no labels and a code size of 0, GetLabel fails for every index afterwards.
void CScenarioImage::Reset(DWORD bufferSize) {
  buffer_.assign(bufferSize, 0);
  labels_.clear();
  codeSize_ = 0;
}

void CScenarioImage::Release() {
  buffer_ = {};
  labels_ = {};
  codeSize_ = 0;
}
