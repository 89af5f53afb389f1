// The sound device: the cooperative window whose activation decides which
// buffers are heard, and the factory of primary, secondary and duplicated
// buffers over the one mixer all devices share.
#pragma once

#include <memory>

#include "platform/api/ComObject.h"
#include "platform/api/DirectSound.h"
#include "platform/api/SoundMixer.h"

class CSoundDevice final : public CComObject<IDirectSound> {
 public:
  explicit CSoundDevice(std::shared_ptr<CSoundMixer> mixer);

  HRESULT SetCooperativeLevel(HWND window, DWORD level) override;
  HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void* outer) override;
  HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate) override;

  CSoundMixer& Mixer() { return *mixer_; }
  DWORD CooperativeLevel() const { return level_; }
  // The cooperative window, read by the mixer under its lock.
  const HWND* FocusWindow() const { return &window_; }

 private:
  ~CSoundDevice() override = default;
  HRESULT CreatePrimaryBuffer(const DSBUFFERDESC& desc, IDirectSoundBuffer** buffer);
  HRESULT CreateSecondaryBuffer(const DSBUFFERDESC& desc, IDirectSoundBuffer** buffer);

  std::shared_ptr<CSoundMixer> mixer_;
  HWND window_ = nullptr;
  DWORD level_ = 0;
};

// The one mixer every device plays into, opened on the audio output when
// nothing holds it yet; null without an audio device.
std::shared_ptr<CSoundMixer> OpenSharedSoundMixer();

// Whether a format is one the mixer plays: PCM, one or two channels of 8 or
// 16 bits, with consistent block and byte rates.
bool IsPlayablePcmFormat(const WAVEFORMATEX& format);

// GetFormat of every buffer: copies as much of the format as the caller has room for.
HRESULT CopyFormatOut(const WAVEFORMATEX& source, WAVEFORMATEX* format, DWORD sizeAllocated, DWORD* sizeWritten);
