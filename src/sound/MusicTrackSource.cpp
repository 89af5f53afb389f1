/*
 * Turns a track name into a file handle and the byte range of its item, which the streamer then
 * reads in place. SetMusicArchiveSetSource has to name a source first; each open asks it for the
 * set again and fails without one.
 */
#include "sound/MusicTrackSource.h"

#include <atomic>

#include "archive/ArchiveSet.h"
#include "sound/MusicStreamer.h"

namespace {

std::atomic<MusicArchiveSetSource> musicSetSource{nullptr};

}  // namespace

void SetMusicArchiveSetSource(MusicArchiveSetSource source) { musicSetSource = source; }

bool OpenMusicTrack(MusicTrackRequest& request) {
  const MusicArchiveSetSource source = musicSetSource;
  CArchiveSet* set = source ? source() : nullptr;
  if (!set || !request.name || !request.name[0]) return false;
  const HANDLE handle = set->OpenHandle(request.name);
  if (handle == INVALID_HANDLE_VALUE) return false;
  SetLastError(ERROR_SUCCESS);
  LONG high = 0;
  // Moving by zero only reports the position, which is where the item begins.
  const DWORD low = SetFilePointer(handle, 0, &high, FILE_CURRENT);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) {
    CloseHandle(handle);
    return false;
  }
  request.handle = handle;
  // The DWORD cast keeps a high half with its top bit set from being sign-extended.
  request.start = (static_cast<ULONGLONG>(static_cast<DWORD>(high)) << 32) | low;
  request.end = request.start + set->GetHandleItemSize();
  return true;
}

void CloseMusicTrack(HANDLE handle) {
  if (handle) CloseHandle(handle);
}

std::unique_ptr<IMusicStreamer> CreateArchiveMusicStreamer() {
  return std::make_unique<CMusicStreamer>(&OpenMusicTrack, &CloseMusicTrack);
}
