// The notification interface of a secondary buffer; keeps the buffer alive.
#pragma once

#include "platform/api/ComObject.h"
#include "platform/api/DirectSound.h"

class CSoundBuffer;

class CSoundNotify final : public CComObject<IDirectSoundNotify> {
 public:
  explicit CSoundNotify(CSoundBuffer* buffer);
  HRESULT SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) override;

 private:
  ~CSoundNotify() override;
  CSoundBuffer* buffer_;
};
