/*
 * DirectSoundCreate makes a device over the shared mixer, and the device then creates buffers that
 * hold a reference to it. SetCooperativeLevel must succeed before CreateSoundBuffer, which sends a
 * request to the primary or secondary path by its flags. Secondary buffers start as silence in a
 * checked PCM format, while duplicates share the samples of an existing one.
 */
#include "platform/api/SoundDevice.h"

#include <algorithm>
#include <cstring>

#include "platform/api/PrimarySoundBuffer.h"
#include "platform/api/SoundBuffer.h"

namespace {

// Every device mixes into the one output; the mixer lives while a device or
// a buffer holds it.
std::mutex mixerMutex;
std::weak_ptr<CSoundMixer> currentMixer;

bool IsValidBufferDescSize(DWORD size) { return size == DSBUFFERDESC_SIZE_SHORT || size == DSBUFFERDESC_SIZE_FULL; }

}  // namespace

// The mutex stays held while the output opens, so two threads cannot both open it. The mixer is
// remembered only after success, so a failed attempt is simply tried again by the next call.
std::shared_ptr<CSoundMixer> OpenSharedSoundMixer() {
  std::lock_guard lock(mixerMutex);
  if (auto mixer = currentMixer.lock()) return mixer;
  auto mixer = std::make_shared<CSoundMixer>();
  if (!mixer->Open(GetAudioOutput())) return nullptr;
  currentMixer = mixer;
  return mixer;
}

// The rates must agree with each other: 16-bit stereo at 44100 needs a block of 4 bytes and 176400
// bytes per second. The limit on the sample rate comes first and keeps that product far from
// overflow.
bool IsPlayablePcmFormat(const WAVEFORMATEX& format) {
  if (format.wFormatTag != WAVE_FORMAT_PCM) return false;
  if (format.nChannels != 1 && format.nChannels != 2) return false;
  if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16) return false;
  if (format.nSamplesPerSec < 100 || format.nSamplesPerSec > 200000) return false;
  if (format.nBlockAlign != format.nChannels * format.wBitsPerSample / 8) return false;
  return format.nAvgBytesPerSec == format.nSamplesPerSec * format.nBlockAlign;
}

// With a null format only the full size is reported. With too little room the copy is cut short,
// and the size written says how much arrived.
HRESULT CopyFormatOut(const WAVEFORMATEX& source, WAVEFORMATEX* format, DWORD sizeAllocated, DWORD* sizeWritten) {
  if (!format && !sizeWritten) return DSERR_INVALIDPARAM;
  DWORD written = sizeof(WAVEFORMATEX);
  if (format) {
    written = std::min<DWORD>(sizeAllocated, sizeof(WAVEFORMATEX));
    std::memcpy(format, &source, written);
  }
  if (sizeWritten) *sizeWritten = written;
  return DS_OK;
}

HRESULT DirectSoundCreate(const void* device, IDirectSound** out, void* outer) {
  if (!out || device || outer) return DSERR_INVALIDPARAM;
  *out = nullptr;
  std::shared_ptr<CSoundMixer> mixer = OpenSharedSoundMixer();
  if (!mixer) return DSERR_NODRIVER;
  *out = new CSoundDevice(std::move(mixer));
  return DS_OK;
}

CSoundDevice::CSoundDevice(std::shared_ptr<CSoundMixer> mixer) : mixer_(std::move(mixer)) {}

HRESULT CSoundDevice::SetCooperativeLevel(HWND window, DWORD level) {
  if (!window || level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
  // The mixer's lock guards the window because voices read it through the pointer from
  // FocusWindow.
  std::lock_guard lock(mixer_->Lock());
  window_ = window;
  level_ = level;
  return DS_OK;
}

HRESULT CSoundDevice::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void* outer) {
  if (!buffer) return DSERR_INVALIDPARAM;
  *buffer = nullptr;
  if (!desc || outer || !IsValidBufferDescSize(desc->dwSize)) return DSERR_INVALIDPARAM;
  // The level is 0 until SetCooperativeLevel has succeeded, as that call accepts nothing below
  // DSSCL_NORMAL.
  if (level_ == 0) return DSERR_PRIOLEVELNEEDED;
  if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) return CreatePrimaryBuffer(*desc, buffer);
  return CreateSecondaryBuffer(*desc, buffer);
}

HRESULT CSoundDevice::CreatePrimaryBuffer(const DSBUFFERDESC& desc, IDirectSoundBuffer** buffer) {
  // A primary buffer is requested without a size or format; giving either is an error.
  if (desc.dwBufferBytes != 0 || desc.lpwfxFormat) return DSERR_INVALIDPARAM;
  *buffer = new CPrimarySoundBuffer(this);
  return DS_OK;
}

HRESULT CSoundDevice::CreateSecondaryBuffer(const DSBUFFERDESC& desc, IDirectSoundBuffer** buffer) {
  if (!desc.lpwfxFormat || desc.dwBufferBytes < DSBSIZE_MIN || desc.dwBufferBytes > DSBSIZE_MAX) {
    return DSERR_INVALIDPARAM;
  }
  const WAVEFORMATEX& format = *desc.lpwfxFormat;
  if (!IsPlayablePcmFormat(format)) return DSERR_BADFORMAT;
  // Silence in the format: 8-bit samples are unsigned. A trailing partial
  // frame is kept as data but never played.
  auto data = std::make_shared<std::vector<BYTE>>(desc.dwBufferBytes, format.wBitsPerSample == 8 ? 0x80 : 0);
  WAVEFORMATEX pcm = format;
  // Only the plain structure is copied, so the copy must not claim extra format bytes behind it.
  pcm.cbSize = 0;
  *buffer = new CSoundBuffer(this, std::move(data), pcm, desc.dwFlags);
  return DS_OK;
}

HRESULT CSoundDevice::DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate) {
  if (!duplicate) return DSERR_INVALIDPARAM;
  *duplicate = nullptr;
  auto* source = dynamic_cast<CSoundBuffer*>(original);
  // The cast gives null both for a null original and for a buffer of another class, such as the
  // primary one; the two cases get different errors.
  if (!source) return original ? DSERR_INVALIDCALL : DSERR_INVALIDPARAM;
  *duplicate = source->Duplicate();
  return DS_OK;
}
