// Writer of system save files for tests and fixtures: builds the file's bytes
// from the documented layout alone (settings block, 63-entry directory,
// records and areas), so files written by the program can be compared with
// it byte for byte, and damaged files can be made on purpose.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api/WinTypes.h"

namespace savefile {

constexpr DWORD kSettingsSize = 3344;
constexpr DWORD kDirectorySize = 4032;
constexpr DWORD kDataStart = kSettingsSize + kDirectorySize;
constexpr int kEntryCount = 63;
constexpr DWORD kOptionTableOffset = 8;
constexpr int kOptionValueCount = 720;
constexpr DWORD kThumbnailPixelsSize = 110 * 82 * 3;
constexpr DWORD kRecordFixedSize = 16 + 40 + kThumbnailPixelsSize + 160 + 48;  // 27324 + F + 4V

struct Time {
  WORD year = 0, month = 0, dayOfWeek = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
};

struct Record {
  Time time;
  std::vector<BYTE> pixels;  // 27060 bytes; zero-filled when shorter
  std::string title;         // bytes 0..79 of the save-info text
  std::string text;          // bytes 80..159
  std::vector<BYTE> flagBytes;
  std::vector<std::int32_t> variables;
};

std::vector<BYTE> RecordBytes(const Record& record);

class SaveFileImage {
 public:
  // The exact bytes of a new file: defaults, option table 0 on disk.
  SaveFileImage();

  std::vector<BYTE>& Bytes() { return bytes; }
  const std::vector<BYTE>& Bytes() const { return bytes; }

  DWORD Entry(int entry) const;
  void SetEntry(int entry, DWORD offset);
  void SetOptionValue(int index, DWORD value);
  void SetAllOptionValues(DWORD value);
  void SetByte(DWORD offset, BYTE value) { bytes.at(offset) = value; }

  // Appends bytes at the end of the file and returns their offset.
  DWORD Append(std::span<const BYTE> run);
  DWORD AppendRecord(int slot, const Record& record);
  DWORD AppendMessageFlags(std::span<const BYTE> flagBytes);
  // The persistent areas: {count; packed flags, 4 spare bytes, padded to 4} and {count; values}.
  DWORD AppendFlagArea(DWORD count, std::span<const BYTE> packed);
  DWORD AppendVariableArea(std::span<const std::int32_t> values);
  // Writes a record's bytes over the file at an offset, growing it if needed.
  void Overwrite(DWORD offset, std::span<const BYTE> run);

  void WriteTo(const std::string& hostPath) const;

 private:
  std::vector<BYTE> bytes;
};

std::vector<BYTE> ReadFileBytes(const std::string& hostPath);

}  // namespace savefile
