/*
 * Gives one set of calls over either a folder or an archive file. Open settles which it is, and
 * entryCount then steers the rest: 0 sends a lookup to the folder, a positive count to the table
 * in memory, and -1 makes it fail. Find, Read, Seek, GetLength and CloseItem share the one file
 * member and so serve one item at a time, while OpenHandle opens a handle of its own and leaves
 * that file alone. An archive file is closed once Open has read its table, and opened again for an
 * item.
 */
#include "archive/ArchiveFile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "archive/ArchiveMessages.h"
#include "platform/api/Path.h"

using namespace archive_layout;

namespace {

constexpr UINT kReadShared = CFile::modeRead | CFile::shareDenyNone;

HANDLE OpenRandomAccess(const std::string& path) {
  return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
}

bool HasDot(const char* name) { return std::strchr(name, '.') != nullptr; }

// Item names come from scripts and game data, and a folder archive hands out
// only what lies below its folder: a ".." component, a root or a drive
// prefix would reach files elsewhere. A name into a subfolder is fine.
bool StaysInsideFolder(const char* name) {
  if (name[0] == '/' || name[0] == '\\' || (name[0] != '\0' && name[1] == ':')) return false;
  // Checks one component per round: "a\..\b" is refused at its second component, while "a..b" is
  // longer than two characters and passes.
  for (const char* part = name;;) {
    const std::size_t length = std::strcspn(part, "/\\");
    if (length == 2 && part[0] == '.' && part[1] == '.') return false;
    if (part[length] == '\0') return true;
    part += length + 1;
  }
}

}  // namespace

bool CArchiveFile::Open(const char* folder, const char* name) {
  currentEntry = -1;
  kind = kFolder;
  entryTable.Clear();
  path = std::string(folder ? folder : "") + (name ? name : "");
  if (file.Open(path.c_str(), kReadShared)) {
    kind = DetectKind();
    // ReadEntryTable sets entryCount from the header before the table is checked, so a failure has
    // to reset it to -1.
    if (!ReadEntryTable()) entryCount = -1;
    file.Close();
  } else {
    entryCount = -1;
    const std::vector<FoundEntry> found = FindMatchingEntries(path);
    if (!found.empty() && found.front().isDirectory) {
      // Count 0 marks a folder; the backslash lets item names be appended to path directly.
      entryCount = 0;
      path += '\\';
    }
  }
  handleEntry = ArchiveEntry{};
  return entryCount != -1;
}

bool CArchiveFile::ReadEntryTable() {
  // DetectKind has already moved the position past the first bytes.
  file.SeekToBegin();
  std::vector<BYTE> header(CArchiveEntryTable::HeaderSize(kind));
  // Cut to the bytes really read, so a short file gives ReadShape a short header and the count
  // comes out as -1.
  header.resize(file.Read(header.data(), static_cast<UINT>(header.size())));
  const CArchiveEntryTable::Shape shape = CArchiveEntryTable::ReadShape(kind, header);
  entryCount = shape.entryCount;
  // A table that cannot be in the file is refused before anything is allocated for it.
  const ULONGLONG length = file.GetLength();
  if (!CArchiveEntryTable::Fits(kind, shape, length)) return false;
  std::vector<BYTE> table(static_cast<std::size_t>(shape.tableSize));
  if (file.Read(table.data(), static_cast<UINT>(table.size())) != table.size()) return false;
  return entryTable.Assign(kind, entryCount, std::move(table), length);
}

int CArchiveFile::DetectKind() {
  BYTE head[kSignatureSize];
  const UINT got = file.Read(head, sizeof head);
  return CArchiveEntryTable::DetectKind(std::span<const BYTE>(head, got));
}

CFile* CArchiveFile::Find(const char* name, bool quiet) {
  CFile* found = nullptr;
  if (name && entryCount == 0) found = FindInFolder(name);
  else if (name && entryCount > 0) found = FindInArchive(name);
  if (!found && !quiet) ShowFailToOpenBox(name);
  return found;
}

std::string CArchiveFile::FolderItemPath(const char* name) const {
  if (!HasDot(name)) {
    // A name without a '.' takes the first file found with any extension, so "BG01" can open
    // BG01.BMP; with no such file the bare name is used.
    for (const FoundEntry& entry : FindMatchingEntries(path + name + ".*")) {
      if (!entry.isDirectory) return path + entry.name;
    }
  }
  return path + name;
}

CFile* CArchiveFile::FindInFolder(const char* name) {
  if (!StaysInsideFolder(name)) return nullptr;
  return file.Open(FolderItemPath(name).c_str(), kReadShared) ? &file : nullptr;
}

CFile* CArchiveFile::FindInArchive(const char* name) {
  // The table is in memory: the file opens only for an item it holds.
  const LONG index = entryTable.Find(name);
  if (index < 0) {
    file.Close();
    return nullptr;
  }
  if (!file.Open(path.c_str(), kReadShared)) return nullptr;
  currentEntry = index;
  // The table's Find returns only indexes that Item accepts, so the result is used without a test.
  file.Seek(entryTable.Item(index)->offset, CFile::begin);
  return &file;
}

void CArchiveFile::CloseItem() {
  if (entryCount > 0) currentEntry = -1;
  file.Close();
}

UINT CArchiveFile::Read(void* buffer, UINT bytes) { return file.Read(buffer, bytes); }

LONG CArchiveFile::GetLength() {
  if (entryCount == 0) {
    if (!file.IsOpen()) return -1;
    return static_cast<LONG>(std::min<ULONGLONG>(file.GetLength(), std::numeric_limits<LONG>::max()));
  }
  if (entryCount < 0 || currentEntry < 0) return -1;
  const auto item = entryTable.Item(currentEntry);
  // The open file's length would be that of the whole archive, so the item's length comes from the
  // table.
  return item ? static_cast<LONG>(item->size) : -1;
}

LONGLONG CArchiveFile::Seek(LONGLONG delta) {
  if (entryCount < 0) return -1;
  // In an archive the position counts from the start of the archive file: right after Find of an
  // item at offset 1000, a delta of 24 gives 1024.
  return file.Seek(delta, CFile::current);
}

HANDLE CArchiveFile::OpenHandle(const char* name) {
  HANDLE handle = INVALID_HANDLE_VALUE;
  if (name && entryCount == 0) handle = OpenHandleInFolder(name);
  else if (name && entryCount > 0) handle = OpenHandleInArchive(name);
  if (handle == INVALID_HANDLE_VALUE) handleEntry = ArchiveEntry{};
  return handle;
}

HANDLE CArchiveFile::OpenHandleInFolder(const char* name) {
  if (!StaysInsideFolder(name)) return INVALID_HANDLE_VALUE;
  HANDLE handle = OpenRandomAccess(FolderItemPath(name));
  if (handle == INVALID_HANDLE_VALUE) return handle;
  // Clearing first leaves the name zero-padded; a name longer than 12 bytes is cut.
  handleEntry = ArchiveEntry{};
  std::memcpy(handleEntry.name, name, strnlen(name, kNameSize));
  handleEntry.offset = 0;
  handleEntry.size = GetFileSize(handle, nullptr);
  return handle;
}

HANDLE CArchiveFile::OpenHandleInArchive(const char* name) {
  const auto item = entryTable.Item(entryTable.Find(name));
  if (!item) return INVALID_HANDLE_VALUE;
  HANDLE handle = OpenRandomAccess(path);
  if (handle == INVALID_HANDLE_VALUE) return handle;
  LONG high = 0;
  // FFFFFFFF (hex) can also be the low half of a valid position, so only the last error tells a
  // failure. Because the high part is passed too, the low part counts as unsigned, and offsets
  // from 2 GiB up work.
  if (SetFilePointer(handle, static_cast<LONG>(item->offset), &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
      GetLastError() != ERROR_SUCCESS) {
    CloseHandle(handle);
    return INVALID_HANDLE_VALUE;
  }
  handleEntry = *item;
  return handle;
}
