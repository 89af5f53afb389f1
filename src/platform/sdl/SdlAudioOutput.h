// The desktop's audio output: SDL's default device, stereo 16-bit at 48 kHz
// or the rate the device prefers; SDL's audio thread pulls the mix.
#pragma once

#include "platform/api/AudioOutput.h"

class CSdlAudioOutput final : public IAudioOutput {
 public:
  CSdlAudioOutput() = default;
  ~CSdlAudioOutput() override;
  CSdlAudioOutput(const CSdlAudioOutput&) = delete;
  CSdlAudioOutput& operator=(const CSdlAudioOutput&) = delete;

  bool Open(CSoundMixer* mixer, AudioOutputSpec* spec) override;
  void Close() override;

 private:
  static void Fill(void* self, unsigned char* stream, int length);

  unsigned int device_ = 0;
  CSoundMixer* mixer_ = nullptr;
};
