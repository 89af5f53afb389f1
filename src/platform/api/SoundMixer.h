// The software mixer behind the sound devices: every playing secondary buffer
// is resampled to the output rate, scaled by its volume and summed into
// stereo 16-bit frames (scaled by the system mixer's wave output line) that
// the audio output pulls. One lock guards the play
// state of all buffers; the output's thread renders under it.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/api/AudioOutput.h"
#include "platform/api/SoundVoice.h"

// A source of sound that is not a buffer (a movie's sound): it adds its next
// frames, already at the output rate, into the stereo accumulator. Called
// with the mixer's lock held.
class IMixerStream {
 public:
  virtual ~IMixerStream() = default;
  virtual void MixInto(float* accumulator, size_t frames, DWORD outputRate) = 0;
};

class CSoundMixer {
 public:
  CSoundMixer() = default;
  ~CSoundMixer();
  CSoundMixer(const CSoundMixer&) = delete;
  CSoundMixer& operator=(const CSoundMixer&) = delete;

  // Starts the output pulling from this mixer; false when it has no device.
  bool Open(IAudioOutput* output);
  // Opens the output again at the rate (the rate of the primary format);
  // nothing when that rate is already the one asked for. False when the
  // output could not be opened again: the mix is then not heard.
  bool SetOutputRate(DWORD rate);
  // The output is going away before the mixer: it is no longer called.
  void DetachOutput(IAudioOutput* output);

  DWORD OutputRate() const { return spec_.rate; }
  DWORD OutputBlockFrames() const { return spec_.blockFrames; }

  // Guards the voices and their data; held by every buffer operation.
  std::mutex& Lock() { return mutex_; }
  // With the lock held.
  void AddVoice(CSoundVoice* voice);
  void RemoveVoice(CSoundVoice* voice);
  void AddStream(IMixerStream* stream);
  void RemoveStream(IMixerStream* stream);

  // Mixes the next frames into interleaved stereo samples. Events of the
  // notification positions passed are set before the lock is released (so a
  // stopped buffer never signals afterwards) and appended to passed when given.
  void Render(int16_t* out, size_t frames, std::vector<CEvent*>* passed = nullptr);

 private:
  std::mutex mutex_;
  IAudioOutput* output_ = nullptr;
  AudioOutputSpec spec_;
  DWORD requestedRate_ = 0;
  std::vector<CSoundVoice*> voices_;
  std::vector<IMixerStream*> streams_;
  std::vector<float> accumulator_;
  std::vector<CEvent*> passed_;
};
