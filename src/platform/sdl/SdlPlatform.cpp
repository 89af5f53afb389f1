#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include "platform/api/CursorBackend.h"
#include "platform/api/JoystickBackend.h"
#include "platform/api/AudioOutput.h"
#include "platform/api/MessageQueue.h"
#include "platform/api/MidiOutput.h"
#include "platform/api/SingleInstance.h"

CSdlPlatform::CSdlPlatform() {
  // The close box is the game's to answer (it may ask first), not SDL's.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = SDL_GetError();
  } else {
    started_ = true;
  }
  // Boxes work without video too (they fall back to the terminal), and sound without a window.
  SetMessageBoxBackend(&boxes_);
  SetAudioOutput(&audio_);
  SetMidiPorts(&midi_);
  if (!started_) return;
  SetDisplayBackend(&display_);
  SetWindowBackend(&windows_);
  SetCursorBackend(&cursors_);
  if (joystick_.Start()) SetJoystickBackend(&joystick_);
  SetRaiseRequestHandler([this] { windows_.RequestRaise(); });
}

CSdlPlatform::~CSdlPlatform() {
  SetJoystickBackend(nullptr);
  joystick_.Stop();
  SetCursorBackend(nullptr);
  SetRaiseRequestHandler(nullptr);
  ResetWindowLayer();
  SetWindowBackend(nullptr);
  SetDisplayBackend(nullptr);
  SetMessageBoxBackend(nullptr);
  SetAudioOutput(nullptr);
  SetMidiPorts(nullptr);
  windows_.ScreenWindowDestroyed();
  if (started_) SDL_Quit();
}
