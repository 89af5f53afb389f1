// A secondary sound buffer: PCM data (shared with its duplicates) and the
// play state the mixer advances. Locked regions are handed out as copies and
// written back at Unlock, so the mixer never reads bytes while the caller
// writes them.
#pragma once

#include <memory>
#include <vector>

#include "platform/api/ComObject.h"
#include "platform/api/DirectSound.h"
#include "platform/api/SoundVoice.h"

class CSoundDevice;

class CSoundBuffer final : public CComObject<IDirectSoundBuffer> {
 public:
  // Takes a reference on the device for the buffer's lifetime.
  CSoundBuffer(CSoundDevice* device, CSoundVoice::SharedData data, const WAVEFORMATEX& format, DWORD flags);

  HRESULT QueryInterface(const IID& iid, void** out) override;
  HRESULT GetCaps(DSBCAPS* caps) override;
  HRESULT GetFormat(WAVEFORMATEX* format, DWORD sizeAllocated, DWORD* sizeWritten) override;
  HRESULT SetFormat(const WAVEFORMATEX* format) override;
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

  // A new buffer over the same data with a play state of its own.
  CSoundBuffer* Duplicate();
  HRESULT SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions);

 private:
  struct LockedRegion {
    std::unique_ptr<BYTE[]> bytes;
    DWORD offset;
    DWORD length1;
    DWORD length2;
  };

  ~CSoundBuffer() override;
  void WriteBack(const LockedRegion& region, DWORD bytes1, DWORD bytes2);

  CSoundDevice* device_;
  CSoundVoice voice_;
  std::vector<LockedRegion> locks_;
};
