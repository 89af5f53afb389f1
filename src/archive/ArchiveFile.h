// One archive of a set: a folder of plain files, or an archive file of the
// unsigned or the signed kind whose entry table stays in memory. Reading goes
// through the current item: Find opens it, CloseItem closes it again.
#pragma once

#include <string>

#include "archive/ArchiveEntry.h"
#include "archive/ArchiveEntryTable.h"
#include "platform/api/File.h"
#include "platform/api/FileHandle.h"
#include "platform/api/WinTypes.h"

class CArchiveFile {
 public:
  CArchiveFile() = default;
  CArchiveFile(const CArchiveFile&) = delete;
  CArchiveFile& operator=(const CArchiveFile&) = delete;
  virtual ~CArchiveFile() = default;

  // True when folder + name opens as an archive file with a sound table, or
  // names a folder.
  virtual bool Open(const char* folder, const char* name);

  // Makes the named item current and returns the open file positioned at its
  // data, or null (with a stop box unless quiet).
  CFile* Find(const char* name, bool quiet);
  void CloseItem();
  // Reads from the open file; reading does not stop at the end of the item.
  UINT Read(void* buffer, UINT bytes);
  // The current item's length, -1 when the archive is not open or no item is current.
  LONG GetLength();
  // Moves relative to the open file's position; the new position in that
  // file, -1 when no file is open.
  LONGLONG Seek(LONGLONG delta);
  // A file handle of the caller's own, positioned at the item's data, or
  // INVALID_HANDLE_VALUE. handleEntry describes the item.
  HANDLE OpenHandle(const char* name);
  // Kind of the open file from its first 8 bytes: 2 signed, else 1.
  int DetectKind();

  std::string path;  // folder + name; a folder ends with a backslash
  CFile file;        // the archive file while an item is open, or the item's own file
  LONG entryCount = -1;  // -1 not open, 0 folder, else entries of the table
  CArchiveEntryTable entryTable;
  // Index of the open item, -1 none; 32 bits, as signed tables hold more
  // entries than 16 bits can count.
  LONG currentEntry = -1;
  int kind = archive_layout::kFolder;
  ArchiveEntry handleEntry;  // the item of the last OpenHandle

 private:
  bool ReadEntryTable();
  // The file of a folder item: name + ".*" when the name has no '.'.
  std::string FolderItemPath(const char* name) const;
  CFile* FindInFolder(const char* name);
  CFile* FindInArchive(const char* name);
  HANDLE OpenHandleInFolder(const char* name);
  HANDLE OpenHandleInArchive(const char* name);
};
