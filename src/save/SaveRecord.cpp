/*
 * Converts between the live game state and the flat bytes of one save record. Building lays down a
 * zeroed fixed part, then appends flags, variables and trailer; applying walks the same layout
 * back, using the current table sizes to find each part. Both directions must therefore keep the
 * same order.
 */
#include "save/SaveRecord.h"

#include <algorithm>
#include <new>

#include "save/FlagTable.h"
#include "save/LittleEndian.h"
#include "save/VariableTable.h"

// With 256 flag bytes and 1000 variables this is 27276 + 256 + 4000 + 48 = 31580.
std::size_t SaveRecordSize(std::size_t flagBytes, std::size_t variableCount) {
  return kRecordFlagsOffset + flagBytes + 4 * variableCount + kSaveRecordTrailerSize;
}

void PutSystemTime(std::span<BYTE> out, const SYSTEMTIME& time) {
  // The day of the week comes before the day, as in SYSTEMTIME's own layout; ReadSystemTime relies
  // on the same order.
  const WORD fields[] = {time.wYear, time.wMonth,  time.wDayOfWeek, time.wDay,
                         time.wHour, time.wMinute, time.wSecond,    time.wMilliseconds};
  for (std::size_t k = 0; k < 8; ++k) PutU16(out, 2 * k, fields[k]);
}

SYSTEMTIME ReadSystemTime(std::span<const BYTE> in) {
  SYSTEMTIME time;
  WORD* fields[] = {&time.wYear, &time.wMonth,  &time.wDayOfWeek, &time.wDay,
                    &time.wHour, &time.wMinute, &time.wSecond,    &time.wMilliseconds};
  for (std::size_t k = 0; k < 8; ++k) *fields[k] = ReadU16(in, 2 * k);
  return time;
}

// BITMAPINFOHEADER of a top-down 110 x 82 picture of 24 bits; every other field 0.
void FillThumbnailHeader(std::span<BYTE> header) {
  std::fill_n(header.begin(), kThumbnailHeaderSize, BYTE{0});
  PutU32(header, 0, kThumbnailHeaderSize);
  PutU32(header, 4, kThumbnailWidth);
  // A negative height marks the rows as top-down; -82 is stored as 0xFFFFFFAE.
  PutU32(header, 8, static_cast<DWORD>(-kThumbnailHeight));
  PutU16(header, 12, 1);
  PutU16(header, 14, 24);
}

std::vector<BYTE> BuildSaveRecord(const SYSTEMTIME& time, std::span<const BYTE> thumbnail, const SaveInfoText& info,
                                  const CFlagTable& flags, const CVariableTable& variables) {
  std::vector<BYTE> record(kRecordFlagsOffset, 0);
  PutSystemTime(record, time);
  // The block is header plus pixels. A longer input is cut so it cannot run into the save-info
  // text; a shorter one leaves zeros behind it.
  std::copy_n(thumbnail.begin(), std::min(thumbnail.size(), kThumbnailBlockSize),
              record.begin() + kRecordThumbnailOffset);
  std::copy(info.begin(), info.end(), record.begin() + kRecordSaveInfoOffset);
  record.reserve(SaveRecordSize(flags.GetByteCount(), variables.GetCount()));
  flags.WriteAll(record);
  variables.WriteAll(record);
  record.resize(record.size() + kSaveRecordTrailerSize, 0);
  return record;
}

bool ApplySaveRecord(std::span<const BYTE> record, SaveInfoText& info, CFlagTable& flags, CVariableTable& variables) {
  const std::size_t flagBytes = flags.GetByteCount();
  // Checked before the first copy, so a short record leaves info and both tables untouched. A
  // longer one passes and its excess is ignored.
  if (record.size() < SaveRecordSize(flagBytes, variables.GetCount())) return false;
  std::copy_n(record.begin() + kRecordSaveInfoOffset, kSaveInfoSize, info.begin());
  flags.ReadAll(record.subspan(kRecordFlagsOffset, flagBytes));
  // The variables' start depends on the current flag table: 256 flag bytes put it at 27532.
  variables.ReadAll(record.subspan(kRecordFlagsOffset + flagBytes, 4 * static_cast<std::size_t>(variables.GetCount())));
  return true;
}
