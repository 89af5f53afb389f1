// What the sound manager asks of the music streamer that plays slot 33: a
// track opened in the idle channel, started with a fade and a loop flag,
// stopped with a fade, muted, and the master volume the manager sets.
#pragma once

#include <memory>

#include "platform/api/DirectSound.h"

class IMusicStreamer {
 public:
  virtual ~IMusicStreamer() = default;

  // Creates the channel buffers in the output format; false without a device.
  virtual bool Start(IDirectSound* device, DWORD rate, WORD channels, WORD bits, bool sticky) = 0;
  virtual void Shutdown() = 0;
  virtual bool Open(const char* name) = 0;
  virtual void Play(int fadeMs, BYTE loop) = 0;
  virtual void Stop(int fadeMs) = 0;
  virtual void SetMute(BYTE flag) = 0;
  virtual bool IsPlaying() = 0;
  virtual DWORD GetPlayTimeMs() = 0;

  virtual void SetMasterVolume(LONG volume) = 0;
  virtual bool IsFading() = 0;
  virtual int CurrentChannel() = 0;
  virtual void SetChannelVolume(int channel, LONG volume) = 0;
};

// Makes the streamer the manager starts in Init; the default makes none, and
// slot 33 then stays silent.
using MusicStreamerFactory = std::unique_ptr<IMusicStreamer> (*)();
void SetMusicStreamerFactory(MusicStreamerFactory factory);
MusicStreamerFactory GetMusicStreamerFactory();
std::unique_ptr<IMusicStreamer> CreateMusicStreamer();
