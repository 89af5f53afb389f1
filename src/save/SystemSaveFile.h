// The one system save file: settings block, a directory of 63 offsets, the
// save records and the persistent areas. It is opened once, kept open and
// locked against other processes; every write is flushed before it returns,
// and no write may run over a neighbouring record or area.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "platform/api/File.h"
#include "platform/api/LocalTime.h"
#include "platform/api/WinTypes.h"
#include "save/SaveRecord.h"

class CFlagTable;

class CSystemSaveFile {
 public:
  static constexpr const char* kFileName = "ZORBALUN.SAV";
  static constexpr std::size_t kSettingsSize = 3344;
  static constexpr std::size_t kDirectorySize = 4032;
  static constexpr DWORD kDataStart = kSettingsSize + kDirectorySize;  // 7376
  static constexpr int kEntryCount = 63;
  static constexpr std::size_t kEntrySize = 64;
  static constexpr int kSlotCount = 60;        // 0..49 screen slots, 50..59 quick saves
  static constexpr int kScreenSlotCount = 50;
  static constexpr int kPersistentFlagEntry = 60;
  static constexpr int kPersistentVariableEntry = 61;
  static constexpr int kMessageFlagEntry = 62;
  static constexpr int kOptionValueCount = 5 * 6 * 24;
  static constexpr DWORD kOptionUnset = 0xFFFFFFFFu;
  static constexpr int kVoiceSwitchCount = 255;
  static constexpr std::size_t kPathSize = 260;

  // The single bytes of the settings block, by their offset.
  enum SettingByte : std::size_t {
    autoAdvanceSpeed = 2888,
    effectSpeed = 2889,
    scriptOption = 2890,
    skipKind = 2891,
    optionsScreenSwitch = 2892,
    quickKeys = 2893,
  };

  CSystemSaveFile() = default;
  virtual ~CSystemSaveFile();
  CSystemSaveFile(const CSystemSaveFile&) = delete;
  CSystemSaveFile& operator=(const CSystemSaveFile&) = delete;

  bool Open(const char* path);
  void Close();
  bool IsOpen() const { return file.IsOpen(); }
  const char* GetPath() const { return path.data(); }

  // Settings block (in memory; written with the directory).
  DWORD GetDataStart() const;
  BYTE GetSetting(SettingByte which) const { return settings[which]; }
  void SetSetting(SettingByte which, BYTE value) { settings[which] = value; }
  BYTE GetVoiceSwitch(int character) const;
  void SetVoiceSwitch(int character, BYTE value);
  DWORD GetOptionValue(int index) const;
  void SetOptionValue(int index, DWORD value);
  std::span<const BYTE> SettingsBlock() const { return settings; }

  // Directory.
  DWORD GetEntry(int entry) const;
  // Sets an entry and writes both blocks (for the areas of the flag opcodes).
  bool SetEntry(int entry, DWORD offset);
  bool WriteBlocks();

  // Raw access through the one open handle. Reads succeed only in full;
  // writes are flushed before they return.
  ULONGLONG GetLength() const { return file.GetLength(); }
  bool ReadAt(ULONGLONG offset, std::span<BYTE> out) const;
  bool WriteAt(ULONGLONG offset, std::span<const BYTE> bytes);
  // Bytes an entry's run may use at its offset before the next entry's run
  // begins (no limit at the end of the file); 0 for an offset inside the blocks.
  ULONGLONG RoomAt(int entry) const;
  // Bytes of the entry's run that can be read: the room, cut at the end of the file.
  ULONGLONG ReadableAt(int entry) const;
  // Whether `size` bytes of the entry's run may go at `offset`: inside the
  // data area, not past the end of the file, at an offset no other entry
  // names, and ending before the next run begins.
  bool RunFitsAt(int entry, ULONGLONG offset, ULONGLONG size) const;
  // Puts a new run for the entry at the end of the file, the entry and both
  // blocks first; on failure the directory is as it was.
  bool AppendRun(int entry, std::span<const BYTE> bytes);

  // Save slots.
  bool SlotHasData(int slot) const;
  DWORD GetSlotPartOffset(int slot, int part, DWORD flagBytes) const;
  bool ReadSlotTime(int slot, SYSTEMTIME& time) const;
  bool ReadSlotInfo(int slot, SaveInfoText& info) const;
  // The 27060 pixel bytes behind the slot's bitmap header.
  bool ReadSlotThumbnail(int slot, std::span<BYTE, kThumbnailPixelsSize> pixels) const;
  int FindNewestSave() const;
  // Writes a whole record into a slot: in place when it fits there, else at
  // the end of the file. False when the slot's offset lies past the end of
  // the file or a write fails.
  bool WriteSaveRecord(int slot, std::span<const BYTE> record);
  // The slot's record of `size` bytes, or false when it is not all there.
  bool ReadSaveRecord(int slot, std::size_t size, std::vector<BYTE>& record) const;

  // The message-flag run of entry 62 and the counts at the head of the areas.
  bool WriteMessageFlags(const CFlagTable& flags);
  void ReadMessageFlags(CFlagTable& flags) const;
  DWORD ReadAreaCount(int entry) const;

 private:
  void SetNewFileDefaults();
  bool ReadBlocks();
  // Writes over bytes that hold data go through a journal beside the file
  // (its name with ".JNL" added, empty between writes), so a write cut short
  // by a kill leaves the old bytes or the new ones, never a mixture: the
  // journal is written and flushed first, and a whole journal found at the
  // next open is written over again.
  bool WriteJournal(ULONGLONG offset, std::span<const BYTE> bytes);
  void ReplayJournal();
  void PutEntry(int entry, DWORD offset);
  // Another entry names the same offset: writing there would change its run too.
  bool SharesOffset(int entry) const { return NamedByOther(entry, GetEntry(entry)); }
  bool NamedByOther(int entry, ULONGLONG offset) const;
  // Bytes from `offset` up to the next run of another entry (no limit at the end).
  ULONGLONG RoomFrom(int entry, ULONGLONG offset) const;
  // Chooses where an entry's run of `size` bytes goes and records it in the
  // directory; `moved` tells whether the entry changed.
  bool PlaceRun(int entry, ULONGLONG size, ULONGLONG& offset, bool& moved);
  bool WriteRun(int entry, std::span<const BYTE> bytes, bool alwaysWriteBlocks);

  CFile file;
  CFile journal;
  std::array<char, kPathSize> path{};
  std::array<BYTE, kSettingsSize> settings{};
  std::array<BYTE, kDirectorySize> directory{};
};

// The program's one system save file.
extern CSystemSaveFile g_systemSaveFile;

bool SlotHasData(int slot);
int FindNewestSave();
