/*
 * Wraps one POSIX file descriptor, owned by one object at a time, with -1 standing for closed.
 * Open checks, locks and truncates a local descriptor and stores it only once those steps have
 * passed, so a failed open leaves the object closed. Read, ReadAt and Write loop until the count
 * is met or the system stops them, and Fail turns errno into the last error for the calls that
 * report one.
 */
#include "platform/api/File.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/api/Path.h"

namespace {

// modeReadWrite wins over modeWrite, and with neither bit the file opens for reading, because
// modeRead is zero. For modeWrite | modeCreate the result is O_CLOEXEC | O_WRONLY | O_CREAT |
// O_TRUNC, of which Open strips the last.
int OpenFlagsFor(UINT flags) {
  int result = O_CLOEXEC;
  if (flags & CFile::modeReadWrite) result |= O_RDWR;
  else if (flags & CFile::modeWrite) result |= O_WRONLY;
  else result |= O_RDONLY;
  if (flags & CFile::modeCreate) {
    result |= O_CREAT;
    if (!(flags & CFile::modeNoTruncate)) result |= O_TRUNC;
  }
  return result;
}

bool Fail(int err) {
  SetLastError(ErrorFromErrno(err));
  return false;
}

}  // namespace

CFile::~CFile() { Close(); }

// The source is left at -1, so its destructor closes nothing.
CFile::CFile(CFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

CFile& CFile::operator=(CFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

BOOL CFile::Open(const char* systemPath, UINT flags) {
  Close();
  if (!systemPath) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Truncation waits until the exclusive lock is held, so a refused open
  // leaves the other holder's file as it was.
  const bool truncate = (flags & modeCreate) && !(flags & modeNoTruncate);
  const int fd = ::open(ToHostPath(systemPath).c_str(), OpenFlagsFor(flags) & ~O_TRUNC, 0666);
  if (fd < 0) return Fail(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int err = S_ISREG(st.st_mode) ? errno : EISDIR;
    ::close(fd);
    return Fail(err);
  }
  // LOCK_NB turns a lock held elsewhere into an immediate failure instead of a wait. The lock goes
  // with the open file, so Close needs no unlock call.
  if ((flags & shareExclusive) && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    return Fail(err);
  }
  if (truncate && ::ftruncate(fd, 0) != 0) {
    const int err = errno;
    ::close(fd);
    return Fail(err);
  }
  fd_ = fd;
  return TRUE;
}

void CFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

UINT CFile::Read(void* buffer, UINT count) {
  if (fd_ < 0) return 0;
  auto* out = static_cast<char*>(buffer);
  UINT done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd_, out + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Fail(errno);
      break;
    }
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

UINT CFile::ReadAt(void* buffer, UINT count, ULONGLONG offset) const {
  if (fd_ < 0) return 0;
  auto* out = static_cast<char*>(buffer);
  UINT done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd_, out + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    // Unlike in Read, an error here ends the loop without setting the last error.
    if (n <= 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

BOOL CFile::Write(const void* buffer, UINT count) {
  if (fd_ < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const auto* in = static_cast<const char*>(buffer);
  UINT done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd_, in + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes zero bytes is reported as a full disk, since retrying it could loop
    // forever.
    if (n <= 0) return Fail(n < 0 ? errno : ENOSPC);
    done += static_cast<UINT>(n);
  }
  return TRUE;
}

LONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  if (fd_ < 0) return -1;
  const int whence = from == end ? SEEK_END : from == current ? SEEK_CUR : SEEK_SET;
  const off_t position = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (position < 0) {
    Fail(errno);
    return -1;
  }
  return position;
}

ULONGLONG CFile::SeekToEnd() {
  const LONGLONG position = Seek(0, end);
  return position < 0 ? 0 : static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetPosition() const {
  if (fd_ < 0) return 0;
  const off_t position = ::lseek(fd_, 0, SEEK_CUR);
  return position < 0 ? 0 : static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetLength() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<ULONGLONG>(st.st_size);
}

BOOL CFile::SetLength(ULONGLONG length) {
  // errno is meaningful only when ftruncate was called, so a closed file gets EBADF instead.
  if (fd_ < 0 || ::ftruncate(fd_, static_cast<off_t>(length)) != 0) return Fail(fd_ < 0 ? EBADF : errno);
  return TRUE;
}

BOOL CFile::Flush() {
  if (fd_ < 0) return Fail(EBADF);
  // EINVAL means the descriptor does not support syncing, which counts as success here.
  if (::fdatasync(fd_) != 0 && errno != EINVAL) return Fail(errno);
  return TRUE;
}
