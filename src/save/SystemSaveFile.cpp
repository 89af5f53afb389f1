#include "save/SystemSaveFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "save/FlagTable.h"
#include "save/LittleEndian.h"

CSystemSaveFile g_systemSaveFile;

namespace {

constexpr std::size_t kEntryCountOffset = 4;
constexpr std::size_t kOptionTableOffset = 8;
constexpr std::size_t kVoiceSwitchOffset = 3088;
constexpr BYTE kNewVoiceSwitch = 3;
constexpr ULONGLONG kNoLimit = std::numeric_limits<ULONGLONG>::max();
constexpr ULONGLONG kMaxOffset = 0xFFFFFFFFu;

constexpr UINT kOpenFlags = CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate |
                            CFile::shareExclusive | CFile::osRandomAccess | CFile::typeBinary;

// The journal: a tag, the offset (8 bytes), the length and a checksum of all
// of it (4 bytes each), then the bytes to write there.
constexpr BYTE kJournalTag[4] = {'S', 'V', 'J', '1'};
constexpr std::size_t kJournalHeaderSize = 20;
constexpr UINT kJournalFlags =
    CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareExclusive | CFile::typeBinary;

DWORD JournalChecksum(ULONGLONG offset, std::span<const BYTE> bytes) {
  DWORD hash = 2166136261u;  // FNV-1a
  auto mix = [&](BYTE b) { hash = (hash ^ b) * 16777619u; };
  for (int i = 0; i < 8; ++i) mix(static_cast<BYTE>(offset >> (8 * i)));
  for (BYTE b : bytes) mix(b);
  return hash;
}

}  // namespace

CSystemSaveFile::~CSystemSaveFile() { Close(); }

bool CSystemSaveFile::Open(const char* newPath) {
  Close();
  path.fill(0);
  if (!newPath) return false;
  std::strncpy(path.data(), newPath, kPathSize - 1);
  if (!file.Open(path.data(), kOpenFlags)) return false;
  const std::string journalPath = std::string(path.data()) + ".JNL";
  if (journal.Open(journalPath.c_str(), kJournalFlags)) ReplayJournal();
  if (file.GetLength() > 0) return ReadBlocks();
  // A new file gets its defaults on disk at once; the option entries then
  // start unset in memory and reach the disk with the next write of the blocks.
  SetNewFileDefaults();
  if (!WriteBlocks()) {
    file.Close();
    return false;
  }
  for (int i = 0; i < kOptionValueCount; ++i) SetOptionValue(i, kOptionUnset);
  return true;
}

void CSystemSaveFile::Close() {
  if (!file.IsOpen()) return;
  WriteBlocks();
  file.Close();
  journal.Close();
}

void CSystemSaveFile::SetNewFileDefaults() {
  settings.fill(0);
  directory.fill(0);
  PutU32(settings, 0, kDataStart);
  PutU32(settings, kEntryCountOffset, kEntryCount);
  settings[autoAdvanceSpeed] = 13;
  settings[effectSpeed] = 0;
  settings[scriptOption] = 0;
  settings[skipKind] = 1;
  std::fill_n(settings.begin() + kVoiceSwitchOffset, kVoiceSwitchCount, kNewVoiceSwitch);
}

// A file too short to hold both blocks keeps what it has; the bytes it lacks
// take the values of a new file, so the blocks written back are never garbage.
bool CSystemSaveFile::ReadBlocks() {
  SetNewFileDefaults();
  for (int i = 0; i < kOptionValueCount; ++i) SetOptionValue(i, kOptionUnset);
  std::array<BYTE, kDataStart> blocks{};
  const UINT got = file.ReadAt(blocks.data(), kDataStart, 0);
  std::copy_n(blocks.begin(), std::min<std::size_t>(got, kSettingsSize), settings.begin());
  if (got > kSettingsSize) std::copy_n(blocks.begin() + kSettingsSize, got - kSettingsSize, directory.begin());
  return true;
}

bool CSystemSaveFile::WriteBlocks() {
  return WriteAt(0, settings) && WriteAt(kSettingsSize, directory);
}

DWORD CSystemSaveFile::GetDataStart() const { return ReadU32(settings, 0); }

BYTE CSystemSaveFile::GetVoiceSwitch(int character) const {
  return character >= 0 && character < kVoiceSwitchCount ? settings[kVoiceSwitchOffset + character] : 0;
}

void CSystemSaveFile::SetVoiceSwitch(int character, BYTE value) {
  if (character >= 0 && character < kVoiceSwitchCount) settings[kVoiceSwitchOffset + character] = value;
}

DWORD CSystemSaveFile::GetOptionValue(int index) const {
  return index >= 0 && index < kOptionValueCount ? ReadU32(settings, kOptionTableOffset + 4 * index) : kOptionUnset;
}

void CSystemSaveFile::SetOptionValue(int index, DWORD value) {
  if (index >= 0 && index < kOptionValueCount) PutU32(settings, kOptionTableOffset + 4 * index, value);
}

DWORD CSystemSaveFile::GetEntry(int entry) const {
  return entry >= 0 && entry < kEntryCount ? ReadU32(directory, entry * kEntrySize) : 0;
}

void CSystemSaveFile::PutEntry(int entry, DWORD offset) { PutU32(directory, entry * kEntrySize, offset); }

bool CSystemSaveFile::SetEntry(int entry, DWORD offset) {
  if (entry < 0 || entry >= kEntryCount || !IsOpen()) return false;
  PutEntry(entry, offset);
  return WriteBlocks();
}

bool CSystemSaveFile::ReadAt(ULONGLONG offset, std::span<BYTE> out) const {
  return IsOpen() && file.ReadAt(out.data(), static_cast<UINT>(out.size()), offset) == out.size();
}

bool CSystemSaveFile::WriteAt(ULONGLONG offset, std::span<const BYTE> bytes) {
  if (!IsOpen()) return false;
  // Bytes past the end replace nothing and need no journal.
  const bool overwrites = offset < file.GetLength() && !bytes.empty();
  if (overwrites && !WriteJournal(offset, bytes)) return false;
  const bool written = file.Seek(static_cast<LONGLONG>(offset), CFile::begin) == static_cast<LONGLONG>(offset) &&
                       file.Write(bytes.data(), static_cast<UINT>(bytes.size())) && file.Flush();
  // A failed write keeps its journal: the next open writes it over again.
  if (written && overwrites) journal.SetLength(0);
  return written;
}

// Without a journal (a folder that cannot take one) nothing is overwritten.
bool CSystemSaveFile::WriteJournal(ULONGLONG offset, std::span<const BYTE> bytes) {
  if (!journal.IsOpen()) return false;
  std::vector<BYTE> record(kJournalHeaderSize + bytes.size());
  std::copy_n(kJournalTag, 4, record.begin());
  for (int i = 0; i < 8; ++i) record[4 + i] = static_cast<BYTE>(offset >> (8 * i));
  PutU32(record, 12, static_cast<DWORD>(bytes.size()));
  PutU32(record, 16, JournalChecksum(offset, bytes));
  std::copy(bytes.begin(), bytes.end(), record.begin() + kJournalHeaderSize);
  return journal.SetLength(0) && journal.Seek(0, CFile::begin) == 0 &&
         journal.Write(record.data(), static_cast<UINT>(record.size())) && journal.Flush();
}

// A whole journal is a write that may not have reached the file; one cut
// short was never started on the file. Either way it is emptied afterwards.
void CSystemSaveFile::ReplayJournal() {
  const ULONGLONG length = journal.GetLength();
  if (length < kJournalHeaderSize || length > kMaxOffset) {
    journal.SetLength(0);
    return;
  }
  std::vector<BYTE> record(static_cast<std::size_t>(length));
  if (journal.ReadAt(record.data(), static_cast<UINT>(record.size()), 0) != record.size()) return;
  ULONGLONG offset = 0;
  for (int i = 0; i < 8; ++i) offset |= static_cast<ULONGLONG>(record[4 + i]) << (8 * i);
  const std::span<const BYTE> bytes = std::span<const BYTE>(record).subspan(kJournalHeaderSize);
  const bool whole = std::equal(kJournalTag, kJournalTag + 4, record.begin()) && ReadU32(record, 12) == bytes.size() &&
                     ReadU32(record, 16) == JournalChecksum(offset, bytes) && offset <= kMaxOffset;
  if (whole) {
    const bool replayed = file.Seek(static_cast<LONGLONG>(offset), CFile::begin) == static_cast<LONGLONG>(offset) &&
                          file.Write(bytes.data(), static_cast<UINT>(bytes.size())) && file.Flush();
    if (!replayed) return;  // kept for the next open
  }
  journal.SetLength(0);
}

ULONGLONG CSystemSaveFile::RoomFrom(int entry, ULONGLONG offset) const {
  ULONGLONG next = kNoLimit;
  for (int other = 0; other < kEntryCount; ++other) {
    const DWORD start = GetEntry(other);
    if (other != entry && start > offset) next = std::min<ULONGLONG>(next, start);
  }
  return next == kNoLimit ? kNoLimit : next - offset;
}

ULONGLONG CSystemSaveFile::RoomAt(int entry) const {
  const DWORD start = GetEntry(entry);
  return start < kDataStart ? 0 : RoomFrom(entry, start);
}

bool CSystemSaveFile::NamedByOther(int entry, ULONGLONG offset) const {
  for (int other = 0; other < kEntryCount; ++other)
    if (other != entry && GetEntry(other) == offset) return true;
  return false;
}

ULONGLONG CSystemSaveFile::ReadableAt(int entry) const {
  const DWORD start = GetEntry(entry);
  const ULONGLONG length = GetLength();
  if (start < kDataStart || start >= length) return 0;
  return std::min(RoomAt(entry), length - start);
}

bool CSystemSaveFile::RunFitsAt(int entry, ULONGLONG offset, ULONGLONG size) const {
  if (!IsOpen() || offset < kDataStart || offset > GetLength() || offset + size > kMaxOffset) return false;
  return !NamedByOther(entry, offset) && RoomFrom(entry, offset) >= size;
}

bool CSystemSaveFile::AppendRun(int entry, std::span<const BYTE> bytes) {
  if (entry < 0 || entry >= kEntryCount || !IsOpen()) return false;
  const std::array<BYTE, kDirectorySize> before = directory;
  PutEntry(entry, 0);  // an entry without a run is always placed at the end
  if (WriteRun(entry, bytes, false)) return true;
  directory = before;
  WriteBlocks();
  return false;
}

bool CSystemSaveFile::PlaceRun(int entry, ULONGLONG size, ULONGLONG& offset, bool& moved) {
  const ULONGLONG length = GetLength();
  const DWORD start = GetEntry(entry);
  moved = false;
  if (start >= kDataStart && start <= length && !SharesOffset(entry) && RoomAt(entry) >= size) {
    offset = start;
    return true;
  }
  // Appended at the end. An entry of another run that points at or past the
  // end names data that is not there; it would alias the new run, so it goes.
  if (length + size > kMaxOffset) return false;
  for (int other = 0; other < kEntryCount; ++other)
    if (other != entry && GetEntry(other) >= length) PutEntry(other, 0);
  PutEntry(entry, static_cast<DWORD>(length));
  offset = length;
  moved = true;
  return true;
}

bool CSystemSaveFile::WriteRun(int entry, std::span<const BYTE> bytes, bool alwaysWriteBlocks) {
  if (!IsOpen()) return false;
  const std::array<BYTE, kDirectorySize> before = directory;
  const ULONGLONG oldLength = GetLength();
  ULONGLONG offset = 0;
  bool moved = false;
  if (!PlaceRun(entry, bytes.size(), offset, moved)) return false;
  if (moved) {
    // The new run first, where no data lives, then the directory that names
    // it: cut short in between, the file still holds the old run.
    if (WriteAt(offset, bytes) && WriteBlocks()) return true;
    // A run that could not be written in full is taken back.
    directory = before;
    WriteBlocks();
    if (file.GetLength() > oldLength) file.SetLength(oldLength);
    return false;
  }
  if (alwaysWriteBlocks && !WriteBlocks()) {
    directory = before;
    WriteBlocks();
    return false;
  }
  return WriteAt(offset, bytes);
}

bool CSystemSaveFile::SlotHasData(int slot) const { return slot >= 0 && slot < kSlotCount && GetEntry(slot) != 0; }

DWORD CSystemSaveFile::GetSlotPartOffset(int slot, int part, DWORD flagBytes) const {
  if (slot < 0 || slot > kSlotCount) return 0;
  const DWORD start = GetEntry(slot);
  if (start == 0) return 0;
  switch (part) {
    case 1:
    case 2: return start;
    case 3: return start + static_cast<DWORD>(kRecordSaveInfoOffset);
    case 4: return start + static_cast<DWORD>(kRecordThumbnailOffset);
    case 6: return start + static_cast<DWORD>(kRecordFlagsOffset);
    case 7: return start + static_cast<DWORD>(kRecordFlagsOffset) + flagBytes;
    default: return 0;
  }
}

bool CSystemSaveFile::ReadSlotTime(int slot, SYSTEMTIME& time) const {
  std::array<BYTE, kSaveTimeSize> bytes{};
  if (!SlotHasData(slot) || ReadableAt(slot) < kSaveTimeSize || !ReadAt(GetEntry(slot), bytes)) return false;
  time = ReadSystemTime(bytes);
  return true;
}

bool CSystemSaveFile::ReadSlotInfo(int slot, SaveInfoText& info) const {
  SaveInfoText bytes{};
  if (!SlotHasData(slot) || ReadableAt(slot) < kRecordSaveInfoOffset + kSaveInfoSize ||
      !ReadAt(GetEntry(slot) + kRecordSaveInfoOffset, bytes))
    return false;
  info = bytes;
  return true;
}

bool CSystemSaveFile::ReadSlotThumbnail(int slot, std::span<BYTE, kThumbnailPixelsSize> pixels) const {
  return SlotHasData(slot) && ReadableAt(slot) >= kRecordThumbnailPixelsOffset + kThumbnailPixelsSize &&
         ReadAt(GetEntry(slot) + kRecordThumbnailPixelsOffset, pixels);
}

int CSystemSaveFile::FindNewestSave() const {
  int newest = -1;
  unsigned long long newestDate = 0, newestTime = 0;
  for (int slot = 0; slot < kScreenSlotCount; ++slot) {
    SYSTEMTIME time;
    if (!ReadSlotTime(slot, time)) continue;
    const unsigned long long date = ((time.wYear * 256ull) + time.wMonth) * 256ull + time.wDay;
    const unsigned long long clock = ((time.wHour * 256ull) + time.wMinute) * 256ull + time.wSecond;
    if (newest < 0 || date > newestDate || (date == newestDate && clock > newestTime)) {
      newest = slot;
      newestDate = date;
      newestTime = clock;
    }
  }
  return newest;
}

bool CSystemSaveFile::WriteSaveRecord(int slot, std::span<const BYTE> record) {
  if (slot < 0 || slot >= kSlotCount || !IsOpen()) return false;
  if (GetEntry(slot) > GetLength()) return false;
  return WriteRun(slot, record, true);
}

bool CSystemSaveFile::ReadSaveRecord(int slot, std::size_t size, std::vector<BYTE>& record) const {
  if (!SlotHasData(slot) || ReadableAt(slot) < size) return false;
  std::vector<BYTE> bytes(size);
  if (!ReadAt(GetEntry(slot), bytes)) return false;
  record.swap(bytes);
  return true;
}

bool CSystemSaveFile::WriteMessageFlags(const CFlagTable& flags) {
  return WriteRun(kMessageFlagEntry, flags.Bytes(), false);
}

// The run carries no size of its own: only the bytes before the next run are
// its own, and a table larger than that keeps the rest clear.
void CSystemSaveFile::ReadMessageFlags(CFlagTable& flags) const {
  const std::size_t wanted = static_cast<std::size_t>(std::min<ULONGLONG>(flags.GetByteCount(), ReadableAt(kMessageFlagEntry)));
  if (wanted == 0) return;
  std::vector<BYTE> bytes(wanted);
  const UINT got = file.ReadAt(bytes.data(), static_cast<UINT>(wanted), GetEntry(kMessageFlagEntry));
  flags.ReadAll(std::span<const BYTE>(bytes).first(got));
}

DWORD CSystemSaveFile::ReadAreaCount(int entry) const {
  std::array<BYTE, 4> count{};
  if (ReadableAt(entry) < count.size() || !ReadAt(GetEntry(entry), count)) return 0;
  return ReadU32(count, 0);
}

bool SlotHasData(int slot) { return g_systemSaveFile.SlotHasData(slot); }

int FindNewestSave() { return g_systemSaveFile.FindNewestSave(); }
