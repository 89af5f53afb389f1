// The framework's file object, as the system uses it: open by a system path
// with a mode, read, write, seek, length, flush, close. Nothing here throws:
// a short read returns what was read (the end of the file and a read error
// alike), a failed write or flush returns false, and a failed open returns
// false with the reason in GetLastError.
#pragma once

#include "platform/api/LastError.h"
#include "platform/api/WinTypes.h"

using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;

class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareDenyNone = 0x0004,
    shareDenyRead = 0x0008,
    shareDenyWrite = 0x0010,
    shareExclusive = 0x0020,  // refused while another open holds it, and refuses others
    modeNoInherit = 0x0040,
    modeCreate = 0x0100,      // create; truncate unless modeNoTruncate
    modeNoTruncate = 0x0200,
    typeBinary = 0x0400,
    osRandomAccess = 0x0800,
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  CFile() = default;
  ~CFile();
  CFile(CFile&& other) noexcept;
  CFile& operator=(CFile&& other) noexcept;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Opens a regular file; a folder does not open.
  BOOL Open(const char* systemPath, UINT flags);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  UINT Read(void* buffer, UINT count);
  // Reads at an absolute offset without moving the file position (for
  // readers on other threads that share one open file).
  UINT ReadAt(void* buffer, UINT count, ULONGLONG offset) const;
  BOOL Write(const void* buffer, UINT count);

  // The new position from the start, or -1 when the move fails (the position
  // then stays where it was).
  LONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd();
  ULONGLONG GetPosition() const;
  ULONGLONG GetLength() const;
  BOOL SetLength(ULONGLONG length);
  // Puts the written data on the disk.
  BOOL Flush();

 private:
  int fd_ = -1;
};
