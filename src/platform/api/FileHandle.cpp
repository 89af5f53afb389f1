/*
 * Gives out files as kernel handles: CreateFileA wraps a read-only descriptor in an OpenFile, and
 * the other calls find it again through FileOf. The descriptor lives as long as that object, whose
 * destructor closes it. The file pointer is the descriptor's own offset, so ReadFile and
 * SetFilePointer on one handle affect each other, and threads sharing a handle must order their
 * calls themselves.
 */
#include "platform/api/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/api/Path.h"

namespace {

// What a file handle points at.
struct OpenFile final : KernelObject {
  explicit OpenFile(int descriptor) : fd(descriptor) {}
  ~OpenFile() override { ::close(fd); }
  int fd = -1;
};

// The dynamic_cast turns away handles to other kinds of kernel object. ERROR_INVALID_HANDLE is set
// here only for handles other than null and INVALID_HANDLE_VALUE.
OpenFile* FileOf(HANDLE handle) {
  auto* file = dynamic_cast<OpenFile*>(KernelObjectOf(handle));
  if (!file && handle && handle != INVALID_HANDLE_VALUE) SetLastError(ERROR_INVALID_HANDLE);
  return file;
}

HANDLE FailOpen(DWORD error, int fd = -1) {
  if (fd >= 0) ::close(fd);
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

}  // namespace

HANDLE CreateFileA(const char* systemPath, DWORD access, DWORD /*shareMode*/, void* /*securityAttributes*/,
                   DWORD creationDisposition, DWORD /*flagsAndAttributes*/, HANDLE /*templateFile*/) {
  if (!systemPath || access != GENERIC_READ || creationDisposition != OPEN_EXISTING) {
    return FailOpen(ERROR_INVALID_PARAMETER);
  }
  const int fd = ::open(ToHostPath(systemPath).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FailOpen(ErrorFromErrno(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return FailOpen(ERROR_ACCESS_DENIED, fd);
  return ToHandle(new OpenFile(fd));
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* bytesRead, void* /*overlapped*/) {
  if (bytesRead) *bytesRead = 0;
  OpenFile* open = FileOf(file);
  if (!open) return FALSE;
  auto* out = static_cast<char*>(buffer);
  DWORD done = 0;
  while (done < count) {
    const ssize_t n = ::read(open->fd, out + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetLastError(ErrorFromErrno(errno));
      // Bytes read before the error are still reported, although the call fails.
      if (bytesRead) *bytesRead = done;
      return FALSE;
    }
    if (n == 0) break;
    done += static_cast<DWORD>(n);
  }
  if (bytesRead) *bytesRead = done;
  return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod) {
  OpenFile* open = FileOf(file);
  if (!open) return INVALID_SET_FILE_POINTER;
  // Without a high part the distance is a signed 32-bit value; with one the
  // two halves form a signed 64-bit value.
  std::int64_t offset = distance;
  // The low half goes through DWORD so that its sign does not spread over the high half: high 0
  // with distance -2147483648 gives 2147483648, while high -1 with distance -1 gives -1.
  if (distanceHigh) {
    offset = static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                       static_cast<DWORD>(distance));
  }
  const int whence = moveMethod == FILE_END ? SEEK_END : moveMethod == FILE_CURRENT ? SEEK_CUR : SEEK_SET;
  const off_t position = ::lseek(open->fd, static_cast<off_t>(offset), whence);
  if (position < 0) {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
  // A valid position can have the low bits 0xFFFFFFFF, for example 4294967295, so only the cleared
  // last error tells it from a failure.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(position);
}

DWORD GetFileSize(HANDLE file, DWORD* sizeHigh) {
  OpenFile* open = FileOf(file);
  struct stat st {};
  if (!open || ::fstat(open->fd, &st) != 0) return INVALID_FILE_SIZE;
  // A size of 4294967301 puts 1 in sizeHigh and returns 5.
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(static_cast<std::uint64_t>(st.st_size) >> 32);
  return static_cast<DWORD>(st.st_size);
}

