// The primary buffer of a sound device: it carries the output format the
// program asks for and a play state; the mixer itself runs at the output's
// own rate, so the format is kept and reported, not mixed through.
#pragma once

#include "platform/api/ComObject.h"
#include "platform/api/DirectSound.h"

class CSoundDevice;

class CPrimarySoundBuffer final : public CComObject<IDirectSoundBuffer> {
 public:
  explicit CPrimarySoundBuffer(CSoundDevice* device);

  HRESULT QueryInterface(const IID& iid, void** out) override;
  HRESULT GetCaps(DSBCAPS* caps) override;
  HRESULT GetFormat(WAVEFORMATEX* format, DWORD sizeAllocated, DWORD* sizeWritten) override;
  // Needs the priority cooperative level.
  HRESULT SetFormat(const WAVEFORMATEX* format) override;
  // The primary buffer only plays looping.
  HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
  HRESULT Stop() override;
  HRESULT GetStatus(DWORD* status) override;
  HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) override;
  HRESULT SetCurrentPosition(DWORD position) override;
  HRESULT SetVolume(LONG volume) override;
  HRESULT GetVolume(LONG* volume) override;
  HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
               DWORD flags) override;
  HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) override;

 private:
  ~CPrimarySoundBuffer() override;

  CSoundDevice* device_;
  WAVEFORMATEX format_;
  bool playing_ = false;
  LONG volume_ = DSBVOLUME_MAX;
};
