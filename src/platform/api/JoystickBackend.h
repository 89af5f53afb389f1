// What a backend does for the joystick calls: it tells whether a stick is
// plugged in and reads its two main axes (-32768 to 32767) and its buttons.
#pragma once

#include "platform/api/WinTypes.h"

struct JoystickState {
  int x = 0;
  int y = 0;
  DWORD buttons = 0;  // bit k: button k + 1 held
};

class IJoystickBackend {
 public:
  virtual ~IJoystickBackend() = default;

  virtual bool IsPresent(UINT joystick) = 0;
  // False when the stick cannot be read (it was unplugged).
  virtual bool Read(UINT joystick, JoystickState& state) = 0;
};

// Null: no joystick.
void SetJoystickBackend(IJoystickBackend* backend);
IJoystickBackend* GetJoystickBackend();
