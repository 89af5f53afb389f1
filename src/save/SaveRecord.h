// The layout of one save record of the system save file: the save time, the
// thumbnail behind its bitmap header, the save-info text, every flag byte,
// every variable and 48 zero bytes. Building and reading a record work on
// byte buffers; CSystemSaveFile moves them to and from the file.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/api/LocalTime.h"
#include "platform/api/WinTypes.h"

class CFlagTable;
class CVariableTable;

constexpr std::size_t kSaveTimeSize = 16;
constexpr std::size_t kThumbnailHeaderSize = 40;
constexpr int kThumbnailWidth = 110;
constexpr int kThumbnailHeight = 82;
constexpr std::size_t kThumbnailPixelsSize = kThumbnailWidth * kThumbnailHeight * 3;  // 27060
constexpr std::size_t kThumbnailBlockSize = kThumbnailHeaderSize + kThumbnailPixelsSize;  // 27100
constexpr std::size_t kSaveInfoSize = 160;
constexpr std::size_t kSaveInfoHalf = 80;
constexpr std::size_t kSaveRecordTrailerSize = 48;

constexpr std::size_t kRecordThumbnailOffset = kSaveTimeSize;                                  // 16
constexpr std::size_t kRecordThumbnailPixelsOffset = kSaveTimeSize + kThumbnailHeaderSize;     // 56
constexpr std::size_t kRecordSaveInfoOffset = kRecordThumbnailOffset + kThumbnailBlockSize;    // 27116
constexpr std::size_t kRecordFlagsOffset = kRecordSaveInfoOffset + kSaveInfoSize;              // 27276

using SaveInfoText = std::array<BYTE, kSaveInfoSize>;

// 27324 + F + 4V bytes for F flag bytes and V variables.
std::size_t SaveRecordSize(std::size_t flagBytes, std::size_t variableCount);

void PutSystemTime(std::span<BYTE> out, const SYSTEMTIME& time);
SYSTEMTIME ReadSystemTime(std::span<const BYTE> in);

void FillThumbnailHeader(std::span<BYTE> header);

std::vector<BYTE> BuildSaveRecord(const SYSTEMTIME& time, std::span<const BYTE> thumbnail, const SaveInfoText& info,
                                  const CFlagTable& flags, const CVariableTable& variables);

// Applies a whole record read from the file; false (and nothing changed)
// unless the record is as long as the current tables need.
bool ApplySaveRecord(std::span<const BYTE> record, SaveInfoText& info, CFlagTable& flags, CVariableTable& variables);
