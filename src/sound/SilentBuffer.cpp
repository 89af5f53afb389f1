/*
 * Fills a DirectSound buffer with zeros and leaves it looping until it is replaced or destroyed.
 * Create either ends with the buffer playing or releases it and returns false.
 */
#include "sound/SilentBuffer.h"

#include <cstring>

CSilentBuffer::~CSilentBuffer() { ReleaseBuffer(); }

void CSilentBuffer::ReleaseBuffer() {
  if (!buffer_) return;
  buffer_->Release();
  buffer_ = nullptr;
}

bool CSilentBuffer::Create(IDirectSound* device, DWORD rate, WORD channels, WORD bits, DWORD ms) {
  ReleaseBuffer();
  device_ = device;
  rate_ = rate;
  channels_ = channels;
  bits_ = bits;
  lengthMs_ = ms;
  if (!device_) return false;

  const WAVEFORMATEX format = MakePcmFormat(rate, channels, bits);
  DSBUFFERDESC desc;
  desc.dwSize = DSBUFFERDESC_SIZE_FULL;
  desc.dwFlags = DSBCAPS_LOCSOFTWARE;
  // 88200 bytes per second for 1000 ms give 88200 bytes. The product is taken in 64 bits because
  // at that rate it would overflow 32 bits beyond about 48 seconds.
  desc.dwBufferBytes = static_cast<DWORD>(uint64_t{format.nAvgBytesPerSec} * ms / 1000);
  desc.lpwfxFormat = &format;
  if (FAILED(device_->CreateSoundBuffer(&desc, &buffer_, nullptr))) {
    buffer_ = nullptr;
    return false;
  }
  void* part1 = nullptr;
  void* part2 = nullptr;
  DWORD bytes1 = 0;
  DWORD bytes2 = 0;
  bool ok = SUCCEEDED(buffer_->Lock(0, 0, &part1, &bytes1, &part2, &bytes2, DSBLOCK_ENTIREBUFFER));
  if (ok) {
    std::memset(part1, 0, bytes1);
    // The second part is null when the locked range does not wrap.
    if (part2) std::memset(part2, 0, bytes2);
    ok = SUCCEEDED(buffer_->Unlock(part1, bytes1, part2, bytes2)) && SUCCEEDED(buffer_->SetCurrentPosition(0)) &&
         SUCCEEDED(buffer_->Play(0, 0, DSBPLAY_LOOPING));
  }
  if (!ok) ReleaseBuffer();
  return ok;
}

