/*
 * Forwards notification positions to its sound buffer, holding one reference to that buffer from
 * construction until destruction.
 */
#include "platform/api/SoundNotify.h"

#include "platform/api/SoundBuffer.h"

CSoundNotify::CSoundNotify(CSoundBuffer* buffer) : buffer_(buffer) { buffer_->AddRef(); }

CSoundNotify::~CSoundNotify() { buffer_->Release(); }

HRESULT CSoundNotify::SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) {
  return buffer_->SetNotificationPositions(count, positions);
}
