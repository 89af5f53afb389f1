/*
 * Each buffer owns one voice, registers it with the device's shared mixer and turns the
 * interface's calls into checked changes to that voice. Play state, cursors, volume and sample
 * data are touched under the mixer's lock, because Render mixes the same voice. Writing samples
 * takes a Lock and Unlock pair: Lock copies a region out, the caller edits the copy, and Unlock
 * stores it.
 */
#include "platform/api/SoundBuffer.h"

#include <algorithm>
#include <cstring>

#include "platform/api/SoundDevice.h"
#include "platform/api/SoundNotify.h"

// The voice keeps a pointer to the device's window field, so the device must outlive it; the
// reference taken here ensures that.
CSoundBuffer::CSoundBuffer(CSoundDevice* device, CSoundVoice::SharedData data, const WAVEFORMATEX& format,
                           DWORD flags)
    : device_(device), voice_(std::move(data), format, flags, device->FocusWindow()) {
  device_->AddRef();
  std::lock_guard lock(device_->Mixer().Lock());
  device_->Mixer().AddVoice(&voice_);
}

// The voice leaves the mixer before its memory goes. The inner scope frees the lock before
// Release, which may destroy the device and, with it, the mixer that owns the mutex.
CSoundBuffer::~CSoundBuffer() {
  {
    std::lock_guard lock(device_->Mixer().Lock());
    device_->Mixer().RemoveVoice(&voice_);
  }
  device_->Release();
}

HRESULT CSoundBuffer::QueryInterface(const IID& iid, void** out) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  // Notifications are offered only if the buffer was created with the position notify flag.
  if (iid.value != IID_IDirectSoundNotify.value || !(voice_.Flags() & DSBCAPS_CTRLPOSITIONNOTIFY)) {
    return DSERR_NOINTERFACE;
  }
  *out = static_cast<IDirectSoundNotify*>(new CSoundNotify(this));
  return DS_OK;
}

HRESULT CSoundBuffer::GetCaps(DSBCAPS* caps) {
  if (!caps || caps->dwSize != sizeof(DSBCAPS)) return DSERR_INVALIDPARAM;
  caps->dwFlags = voice_.Flags() | DSBCAPS_LOCSOFTWARE;
  caps->dwBufferBytes = voice_.Size();
  caps->dwUnlockTransferRate = 0;
  caps->dwPlayCpuOverhead = 0;
  return DS_OK;
}

HRESULT CSoundBuffer::GetFormat(WAVEFORMATEX* format, DWORD sizeAllocated, DWORD* sizeWritten) {
  return CopyFormatOut(voice_.Format(), format, sizeAllocated, sizeWritten);
}

HRESULT CSoundBuffer::SetFormat(const WAVEFORMATEX*) { return DSERR_INVALIDCALL; }

HRESULT CSoundBuffer::Play(DWORD reserved, DWORD, DWORD flags) {
  if (reserved != 0) return DSERR_INVALIDPARAM;
  std::lock_guard lock(device_->Mixer().Lock());
  voice_.Play((flags & DSBPLAY_LOOPING) != 0);
  return DS_OK;
}

HRESULT CSoundBuffer::Stop() {
  std::lock_guard lock(device_->Mixer().Lock());
  voice_.Stop();
  return DS_OK;
}

HRESULT CSoundBuffer::GetStatus(DWORD* status) {
  if (!status) return DSERR_INVALIDPARAM;
  std::lock_guard lock(device_->Mixer().Lock());
  *status = 0;
  if (voice_.IsPlaying()) *status = DSBSTATUS_PLAYING | (voice_.IsLooping() ? DSBSTATUS_LOOPING : 0);
  return DS_OK;
}

// Either pointer may be null. Both cursors are read under one lock, so they belong to the same
// moment of playback.
HRESULT CSoundBuffer::GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) {
  CSoundMixer& mixer = device_->Mixer();
  std::lock_guard lock(mixer.Lock());
  if (playCursor) *playCursor = voice_.PlayCursor();
  if (writeCursor) *writeCursor = voice_.WriteCursor(mixer.OutputRate(), mixer.OutputBlockFrames());
  return DS_OK;
}

HRESULT CSoundBuffer::SetCurrentPosition(DWORD position) {
  if (position >= voice_.Size()) return DSERR_INVALIDPARAM;
  std::lock_guard lock(device_->Mixer().Lock());
  voice_.SetPosition(position);
  return DS_OK;
}

HRESULT CSoundBuffer::SetVolume(LONG volume) {
  if (!(voice_.Flags() & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  std::lock_guard lock(device_->Mixer().Lock());
  voice_.SetVolume(volume);
  return DS_OK;
}

HRESULT CSoundBuffer::GetVolume(LONG* volume) {
  if (!(voice_.Flags() & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (!volume) return DSERR_INVALIDPARAM;
  std::lock_guard lock(device_->Mixer().Lock());
  *volume = voice_.Volume();
  return DS_OK;
}

// The buffer is a ring, so a region may wrap. With a size of 1000, an offset of 900 and 300 bytes,
// the first part is the 100 bytes at 900 and the second the 200 bytes at 0.
HRESULT CSoundBuffer::Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                           DWORD flags) {
  if (!part1 || !bytes1) return DSERR_INVALIDPARAM;
  CSoundMixer& mixer = device_->Mixer();
  std::lock_guard lock(mixer.Lock());
  const DWORD size = voice_.Size();
  // The flags replace the arguments before the range check, so the caller's own offset or byte
  // count is then ignored.
  if (flags & DSBLOCK_FROMWRITECURSOR) offset = voice_.WriteCursor(mixer.OutputRate(), mixer.OutputBlockFrames());
  if (flags & DSBLOCK_ENTIREBUFFER) bytes = size;
  if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;

  LockedRegion region;
  region.offset = offset;
  region.length1 = std::min(bytes, size - offset);
  // Without a second pointer the caller takes only the part up to the end.
  region.length2 = part2 ? bytes - region.length1 : 0;
  // One block holds both parts, the second right behind the first, so Unlock can find the region
  // by its first pointer alone.
  region.bytes = std::make_unique<BYTE[]>(region.length1 + region.length2);
  const BYTE* data = voice_.Data()->data();
  std::memcpy(region.bytes.get(), data + offset, region.length1);
  std::memcpy(region.bytes.get() + region.length1, data, region.length2);

  *part1 = region.bytes.get();
  *bytes1 = region.length1;
  if (part2) *part2 = region.length2 ? region.bytes.get() + region.length1 : nullptr;
  if (bytes2) *bytes2 = region.length2;
  // Moving the region moves only the owning pointer. The addresses already given to the caller
  // stay valid, even when the vector grows.
  locks_.push_back(std::move(region));
  return DS_OK;
}

// The second pointer is not needed. A region is erased once written, so unlocking it twice fails,
// and it must be unlocked through the buffer that locked it, not through a duplicate.
HRESULT CSoundBuffer::Unlock(void* part1, DWORD bytes1, void*, DWORD bytes2) {
  std::lock_guard lock(device_->Mixer().Lock());
  auto region = std::find_if(locks_.begin(), locks_.end(),
                             [part1](const LockedRegion& r) { return r.bytes.get() == part1; });
  if (!part1 || region == locks_.end()) return DSERR_INVALIDPARAM;
  WriteBack(*region, bytes1, bytes2);
  locks_.erase(region);
  return DS_OK;
}

// Needs the mixer's lock, which Unlock holds. Counts are limited to what was locked, and a smaller
// count stores only the front of a part. Where two locked regions overlap, the later Unlock wins.
void CSoundBuffer::WriteBack(const LockedRegion& region, DWORD bytes1, DWORD bytes2) {
  BYTE* data = voice_.Data()->data();
  std::memcpy(data + region.offset, region.bytes.get(), std::min(bytes1, region.length1));
  std::memcpy(data, region.bytes.get() + region.length1, std::min(bytes2, region.length2));
}

CSoundBuffer* CSoundBuffer::Duplicate() {
  return new CSoundBuffer(device_, voice_.Data(), voice_.Format(), voice_.Flags());
}

HRESULT CSoundBuffer::SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) {
  if (count > 0 && !positions) return DSERR_INVALIDPARAM;
  // The whole list is copied and checked before the voice sees it, so one bad entry leaves the
  // earlier notifications in place.
  std::vector<DSBPOSITIONNOTIFY> list(positions, positions + count);
  for (const DSBPOSITIONNOTIFY& n : list) {
    if (n.dwOffset >= voice_.Size() || !n.hEventNotify) return DSERR_INVALIDPARAM;
  }
  std::lock_guard lock(device_->Mixer().Lock());
  if (voice_.IsPlaying()) return DSERR_INVALIDCALL;
  voice_.SetNotifications(std::move(list));
  return DS_OK;
}
