// The audio output the sound mixer plays into: the desktop's audio device or
// the headless capture. The program's main installs one before the sound
// device is created; without one there is no sound device.
#pragma once

#include "platform/api/WinTypes.h"

class CSoundMixer;

struct AudioOutputSpec {
  // Frames per second of the output (always stereo, 16-bit); in Open the
  // rate asked for, 0 for the output's own choice.
  DWORD rate = 0;
  DWORD blockFrames = 0;  // frames the output takes from the mixer at a time
};

class IAudioOutput {
 public:
  virtual ~IAudioOutput() = default;
  // Starts pulling the mix from the mixer; false when no device can be opened.
  virtual bool Open(CSoundMixer* mixer, AudioOutputSpec* spec) = 0;
  // Stops pulling; no Render call runs once this returns.
  virtual void Close() = 0;
};

void SetAudioOutput(IAudioOutput* output);
IAudioOutput* GetAudioOutput();

// The window layer tells which of the program's windows is active (null when
// none is). Buffers without sticky or global focus are silent while the
// window of their device's cooperative level is not the active one. Until
// the first call every window counts as active.
void SetSoundFocusWindow(HWND activeWindow);
bool WindowHasSoundFocus(HWND window);
