/*
 * Keeps the installed audio output and the sound focus window in atomics.
 */
#include "platform/api/AudioOutput.h"

#include <atomic>

namespace {

std::atomic<IAudioOutput*> installedOutput{nullptr};
std::atomic<bool> focusKnown{false};
std::atomic<HWND> focusWindow{nullptr};

}  // namespace

void SetAudioOutput(IAudioOutput* output) { installedOutput = output; }

IAudioOutput* GetAudioOutput() { return installedOutput; }

void SetSoundFocusWindow(HWND activeWindow) {
  // Stored before focusKnown, so a reader that sees the flag set does not see the initial null
  // window.
  focusWindow = activeWindow;
  focusKnown = true;
}

bool WindowHasSoundFocus(HWND window) { return !focusKnown || focusWindow == window; }
