// A looping buffer of silence that keeps the output device running between
// sounds.
#pragma once

#include "platform/api/DirectSound.h"

class CSilentBuffer {
 public:
  CSilentBuffer() = default;
  virtual ~CSilentBuffer();
  CSilentBuffer(const CSilentBuffer&) = delete;
  CSilentBuffer& operator=(const CSilentBuffer&) = delete;

  // A buffer of ms milliseconds of zeros in the format, playing looping.
  bool Create(IDirectSound* device, DWORD rate, WORD channels, WORD bits, DWORD ms);

 private:
  void ReleaseBuffer();

  IDirectSoundBuffer* buffer_ = nullptr;
  IDirectSound* device_ = nullptr;  // not owned
  DWORD rate_ = 0;
  WORD channels_ = 0;
  WORD bits_ = 0;
  DWORD lengthMs_ = 0;
};
