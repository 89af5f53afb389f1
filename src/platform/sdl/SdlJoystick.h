// Joystick 0 through SDL: opened when the backend starts and a stick is
// plugged in. Its state is what SDL's event pumping last saw.
#pragma once

#include "platform/api/JoystickBackend.h"

struct _SDL_Joystick;

class CSdlJoystick : public IJoystickBackend {
 public:
  CSdlJoystick() = default;
  ~CSdlJoystick() override;
  CSdlJoystick(const CSdlJoystick&) = delete;
  CSdlJoystick& operator=(const CSdlJoystick&) = delete;

  // Starts SDL's joystick part and opens the first stick; false when there is none.
  bool Start();
  // Closes the stick; SDL itself must still be running.
  void Stop();
  bool IsPresent(UINT joystick) override;
  bool Read(UINT joystick, JoystickState& state) override;

 private:
  bool started_ = false;
  _SDL_Joystick* stick_ = nullptr;
};
