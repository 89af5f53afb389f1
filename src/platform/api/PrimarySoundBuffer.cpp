/*
 * Answers calls on a device's primary buffer from three stored values: a format, a play flag and a
 * volume. Outside the constructor they are read and written under the lock of the device's mixer,
 * which this object does not own. SetFormat alone reaches further, passing the new rate on to the
 * mixer. Requests for sample memory or a cursor move are refused.
 */
#include "platform/api/PrimarySoundBuffer.h"

#include <algorithm>
#include <cstring>

#include "platform/api/SoundDevice.h"

// A device starts with the customary 22050 Hz, 8-bit stereo primary format.
CPrimarySoundBuffer::CPrimarySoundBuffer(CSoundDevice* device)
    : device_(device), format_(MakePcmFormat(22050, 2, 8)) {
  // The reference keeps the device, and so the mixer whose lock the methods take, alive until the
  // destructor gives it back.
  device_->AddRef();
}

CPrimarySoundBuffer::~CPrimarySoundBuffer() { device_->Release(); }

HRESULT CPrimarySoundBuffer::QueryInterface(const IID&, void** out) {
  if (out) *out = nullptr;
  return DSERR_NOINTERFACE;
}

HRESULT CPrimarySoundBuffer::GetCaps(DSBCAPS* caps) {
  // The caller must fill in dwSize before the call; a structure of another size is refused before
  // anything is written to it.
  if (!caps || caps->dwSize != sizeof(DSBCAPS)) return DSERR_INVALIDPARAM;
  std::lock_guard lock(device_->Mixer().Lock());
  caps->dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLVOLUME;
  // Reports a tenth of a second of sound: the starting format's 44100 bytes per second give 4410.
  caps->dwBufferBytes = format_.nAvgBytesPerSec / 10;
  caps->dwUnlockTransferRate = 0;
  caps->dwPlayCpuOverhead = 0;
  return DS_OK;
}

HRESULT CPrimarySoundBuffer::GetFormat(WAVEFORMATEX* format, DWORD sizeAllocated, DWORD* sizeWritten) {
  std::lock_guard lock(device_->Mixer().Lock());
  return CopyFormatOut(format_, format, sizeAllocated, sizeWritten);
}

HRESULT CPrimarySoundBuffer::SetFormat(const WAVEFORMATEX* format) {
  if (!format) return DSERR_INVALIDPARAM;
  if (device_->CooperativeLevel() < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
  if (!IsPlayablePcmFormat(*format)) return DSERR_BADFORMAT;
  {
    std::lock_guard lock(device_->Mixer().Lock());
    format_ = *format;
    // PCM needs no extra bytes after the structure, so the stored copy must not announce any that
    // were not copied with it.
    format_.cbSize = 0;
  }
  // The primary format's rate is the rate of the output device.
  device_->Mixer().SetOutputRate(format->nSamplesPerSec);
  return DS_OK;
}

HRESULT CPrimarySoundBuffer::Play(DWORD reserved, DWORD, DWORD flags) {
  // The looping flag is required, which is why GetStatus can report playing and looping together
  // from the one flag.
  if (reserved != 0 || !(flags & DSBPLAY_LOOPING)) return DSERR_INVALIDPARAM;
  std::lock_guard lock(device_->Mixer().Lock());
  playing_ = true;
  return DS_OK;
}

HRESULT CPrimarySoundBuffer::Stop() {
  std::lock_guard lock(device_->Mixer().Lock());
  playing_ = false;
  return DS_OK;
}

HRESULT CPrimarySoundBuffer::GetStatus(DWORD* status) {
  if (!status) return DSERR_INVALIDPARAM;
  std::lock_guard lock(device_->Mixer().Lock());
  *status = playing_ ? DSBSTATUS_PLAYING | DSBSTATUS_LOOPING : 0;
  return DS_OK;
}

HRESULT CPrimarySoundBuffer::GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) {
  if (playCursor) *playCursor = 0;
  if (writeCursor) *writeCursor = 0;
  return DS_OK;
}

HRESULT CPrimarySoundBuffer::SetCurrentPosition(DWORD) { return DSERR_INVALIDCALL; }

HRESULT CPrimarySoundBuffer::SetVolume(LONG volume) {
  // The scale is attenuation in hundredths of a decibel, from -10000 (silence) to 0 (full volume),
  // so positive values are refused.
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  std::lock_guard lock(device_->Mixer().Lock());
  volume_ = volume;
  return DS_OK;
}

HRESULT CPrimarySoundBuffer::GetVolume(LONG* volume) {
  if (!volume) return DSERR_INVALIDPARAM;
  std::lock_guard lock(device_->Mixer().Lock());
  *volume = volume_;
  return DS_OK;
}

// The mix is made in software; there is no primary memory to write into.
HRESULT CPrimarySoundBuffer::Lock(DWORD, DWORD, void** part1, DWORD*, void** part2, DWORD*, DWORD) {
  if (part1) *part1 = nullptr;
  if (part2) *part2 = nullptr;
  return DSERR_PRIOLEVELNEEDED;
}

HRESULT CPrimarySoundBuffer::Unlock(void*, DWORD, void*, DWORD) { return DSERR_INVALIDCALL; }
