#include "platform/sdl/SdlAudioOutput.h"

#include <SDL.h>

#include "platform/api/SoundMixer.h"

namespace {

constexpr int kPreferredRate = 48000;
constexpr Uint16 kBlockFrames = 1024;
constexpr int kBytesPerFrame = 4;  // stereo, 16-bit

}  // namespace

CSdlAudioOutput::~CSdlAudioOutput() {
  // A mixer that outlives this output must not call it any more.
  CSoundMixer* mixer = mixer_;
  Close();
  if (mixer) mixer->DetachOutput(this);
  if (GetAudioOutput() == this) SetAudioOutput(nullptr);
}

bool CSdlAudioOutput::Open(CSoundMixer* mixer, AudioOutputSpec* spec) {
  if (device_ || !mixer || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  const bool rateAskedFor = spec->rate != 0;
  wanted.freq = rateAskedFor ? static_cast<int>(spec->rate) : kPreferredRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = kBlockFrames;
  wanted.callback = &CSdlAudioOutput::Fill;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  mixer_ = mixer;
  // A rate asked for is the device's rate; SDL converts to what the hardware takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, rateAskedFor ? 0 : SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    mixer_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  spec->rate = static_cast<DWORD>(obtained.freq);
  spec->blockFrames = obtained.samples;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void CSdlAudioOutput::Close() {
  if (device_ == 0) return;
  // Returns once the audio thread has left the callback for good.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  mixer_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void CSdlAudioOutput::Fill(void* self, unsigned char* stream, int length) {
  auto* output = static_cast<CSdlAudioOutput*>(self);
  output->mixer_->Render(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / kBytesPerFrame);
}
