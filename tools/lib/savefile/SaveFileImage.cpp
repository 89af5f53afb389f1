/*
 * Builds a save file as one growing byte vector: a fixed block of settings and directory, then
 * whatever is appended. Each typed append serialises its data, adds it at the end and stores the
 * resulting offset in a directory entry. Earlier runs stay in place when something is appended
 * again, and only the entry moves to the new one.
 */
#include "lib/savefile/SaveFileImage.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "lib/LittleEndian.h"

namespace savefile {

namespace {

// Writes over existing bytes at a position, unlike the little_endian functions, which append. A
// position outside the vector throws.
void Put16(std::vector<BYTE>& out, std::size_t at, DWORD v) {
  out.at(at) = static_cast<BYTE>(v);
  out.at(at + 1) = static_cast<BYTE>(v >> 8);
}

void Put32(std::vector<BYTE>& out, std::size_t at, DWORD v) {
  Put16(out, at, v & 0xFFFF);
  Put16(out, at + 2, v >> 16);
}

// Copying at most 79 bytes into a zeroed 80-byte field leaves at least one zero at its end.
void PutText(std::vector<BYTE>& out, std::size_t at, std::string_view text) {
  std::copy_n(text.begin(), std::min<std::size_t>(text.size(), 79), out.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

// The time is at 0, a 40-byte bitmap header at 16, the pixels at 56 and the two texts at 27116 and
// 27196. Flags start at 27276, followed by the variables and 48 zero bytes, so the total depends
// on the record's flags and variables.
std::vector<BYTE> RecordBytes(const Record& record) {
  std::vector<BYTE> out(16 + 40 + kThumbnailPixelsSize + 160, 0);
  const Time& t = record.time;
  // The day of the week comes before the day, as in the Windows SYSTEMTIME structure.
  const WORD fields[] = {t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds};
  for (std::size_t k = 0; k < 8; ++k) Put16(out, 2 * k, fields[k]);
  Put32(out, 16, 40);
  Put32(out, 20, 110);
  // In a Windows bitmap header a negative height means that the rows run from top to bottom.
  Put32(out, 24, static_cast<DWORD>(-82));
  Put16(out, 28, 1);
  Put16(out, 30, 24);
  std::copy_n(record.pixels.begin(), std::min<std::size_t>(record.pixels.size(), kThumbnailPixelsSize),
              out.begin() + 56);
  PutText(out, 27116, record.title);
  PutText(out, 27116 + 80, record.text);
  out.insert(out.end(), record.flagBytes.begin(), record.flagBytes.end());
  for (std::int32_t v : record.variables) little_endian::Put32(out, static_cast<DWORD>(v));
  out.resize(out.size() + 48, 0);
  return out;
}

// The directory starts out all zero, and data begins at 3344 + 4032 = 7376.
SaveFileImage::SaveFileImage() : bytes(kDataStart, 0) {
  Put32(bytes, 0, kDataStart);
  Put32(bytes, 4, kEntryCount);
  // The option table, 720 values of four bytes from offset 8, ends just before this byte.
  bytes[2888] = 13;
  bytes[2891] = 1;
  std::fill_n(bytes.begin() + 3088, 255, BYTE{3});
}

// Entries are 64 bytes apart and the offset fills the first four: entry 2 is at 3344 + 128 = 3472.
DWORD SaveFileImage::Entry(int entry) const {
  const std::size_t at = kSettingsSize + 64 * static_cast<std::size_t>(entry);
  return bytes.at(at) | (bytes.at(at + 1) << 8) | (bytes.at(at + 2) << 16) | (static_cast<DWORD>(bytes.at(at + 3)) << 24);
}

void SaveFileImage::SetEntry(int entry, DWORD offset) {
  // Without this check, entry -1 would land in the settings block and entry 63 in the first
  // appended data.
  if (entry < 0 || entry >= kEntryCount) throw std::out_of_range("directory entry");
  Put32(bytes, kSettingsSize + 64 * static_cast<std::size_t>(entry), offset);
}

void SaveFileImage::SetOptionValue(int index, DWORD value) {
  Put32(bytes, kOptionTableOffset + 4 * static_cast<std::size_t>(index), value);
}

void SaveFileImage::SetAllOptionValues(DWORD value) {
  for (int i = 0; i < kOptionValueCount; ++i) SetOptionValue(i, value);
}

// The size before the insertion is the offset of the new run.
DWORD SaveFileImage::Append(std::span<const BYTE> run) {
  const auto offset = static_cast<DWORD>(bytes.size());
  bytes.insert(bytes.end(), run.begin(), run.end());
  return offset;
}

DWORD SaveFileImage::AppendRecord(int slot, const Record& record) {
  const DWORD offset = Append(RecordBytes(record));
  SetEntry(slot, offset);
  return offset;
}

DWORD SaveFileImage::AppendMessageFlags(std::span<const BYTE> flagBytes) {
  const DWORD offset = Append(flagBytes);
  SetEntry(62, offset);
  return offset;
}

DWORD SaveFileImage::AppendFlagArea(DWORD count, std::span<const BYTE> packed) {
  std::vector<BYTE> area;
  little_endian::Put32(area, count);
  // For 10 flags this makes 2 packed bytes plus 4 spare ones, and the padding below brings the 6
  // to 8. With the count in front the area takes 12 bytes.
  std::vector<BYTE> body((count + 7) / 8 + 4, 0);
  // Packed bytes beyond the body are dropped, and missing ones stay zero.
  std::copy_n(packed.begin(), std::min(packed.size(), body.size()), body.begin());
  body.resize((body.size() + 3) / 4 * 4, 0);
  area.insert(area.end(), body.begin(), body.end());
  const DWORD offset = Append(area);
  SetEntry(60, offset);
  return offset;
}

DWORD SaveFileImage::AppendVariableArea(std::span<const std::int32_t> values) {
  std::vector<BYTE> area;
  little_endian::Put32(area, static_cast<DWORD>(values.size()));
  for (std::int32_t v : values) little_endian::Put32(area, static_cast<DWORD>(v));
  const DWORD offset = Append(area);
  SetEntry(61, offset);
  return offset;
}

void SaveFileImage::Overwrite(DWORD offset, std::span<const BYTE> run) {
  // An offset past the end fills the gap with zeros. The directory is left alone.
  if (bytes.size() < offset + run.size()) bytes.resize(offset + run.size(), 0);
  std::copy(run.begin(), run.end(), bytes.begin() + offset);
}

void SaveFileImage::WriteTo(const std::string& hostPath) const {
  std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + hostPath);
}

// A file that can't be opened gives an empty vector, just like an empty file.
std::vector<BYTE> ReadFileBytes(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace savefile
