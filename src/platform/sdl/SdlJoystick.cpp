/*
 * Owns SDL's joystick subsystem and one open stick; Start must succeed before IsPresent or Read
 * can report anything.
 */
#include "platform/sdl/SdlJoystick.h"

#include <SDL.h>

CSdlJoystick::~CSdlJoystick() { Stop(); }

void CSdlJoystick::Stop() {
  if (stick_) SDL_JoystickClose(stick_);
  stick_ = nullptr;
  // Quits only what Start began; the cleared fields make a second Stop harmless.
  if (started_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  started_ = false;
}

bool CSdlJoystick::Start() {
  if (!started_) started_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  if (started_ && !stick_ && SDL_NumJoysticks() > 0) stick_ = SDL_JoystickOpen(0);
  return stick_ != nullptr;
}

bool CSdlJoystick::IsPresent(UINT joystick) {
  return joystick == 0 && stick_ && SDL_JoystickGetAttached(stick_) == SDL_TRUE;
}

bool CSdlJoystick::Read(UINT joystick, JoystickState& state) {
  if (!IsPresent(joystick)) return false;
  state.x = SDL_JoystickNumAxes(stick_) > 0 ? SDL_JoystickGetAxis(stick_, 0) : 0;
  state.y = SDL_JoystickNumAxes(stick_) > 1 ? SDL_JoystickGetAxis(stick_, 1) : 0;
  state.buttons = 0;
  const int buttons = SDL_JoystickNumButtons(stick_);
  // The mask has 32 bits, so further buttons are ignored; button 3 sets the value 8.
  for (int k = 0; k < buttons && k < 32; ++k) {
    if (SDL_JoystickGetButton(stick_, k)) state.buttons |= DWORD{1} << k;
  }
  return true;
}
