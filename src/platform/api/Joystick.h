// Joystick calls of the multimedia interface: capture (here only a presence
// test), the position with buttons, and the capabilities. Axis positions run
// from the capabilities' minimum to their maximum; full deflection reports
// exactly the extreme. Without a backend, or with no stick plugged in, every
// call reports the joystick as unplugged.
#pragma once

#include "platform/api/WinTypes.h"

constexpr UINT JOYSTICKID1 = 0;
constexpr UINT JOYERR_NOERROR = 0;
constexpr UINT JOYERR_PARMS = 165;
constexpr UINT JOYERR_UNPLUGGED = 167;
constexpr DWORD JOY_RETURNALL = 0xFF;

struct JOYINFO {
  UINT wXpos = 0;
  UINT wYpos = 0;
  UINT wZpos = 0;
  UINT wButtons = 0;
};

struct JOYINFOEX {
  DWORD dwSize = 0;
  DWORD dwFlags = 0;
  DWORD dwXpos = 0;
  DWORD dwYpos = 0;
  DWORD dwZpos = 0;
  DWORD dwRpos = 0;
  DWORD dwUpos = 0;
  DWORD dwVpos = 0;
  DWORD dwButtons = 0;
  DWORD dwButtonNumber = 0;
  DWORD dwPOV = 0;
  DWORD dwReserved1 = 0;
  DWORD dwReserved2 = 0;
};

struct JOYCAPSA {
  WORD wMid = 0;
  WORD wPid = 0;
  char szPname[32] = {};
  UINT wXmin = 0;
  UINT wXmax = 0;
  UINT wYmin = 0;
  UINT wYmax = 0;
  UINT wNumButtons = 0;
};

UINT joySetCapture(HWND window, UINT joystick, UINT periodMs, BOOL changed);
UINT joyReleaseCapture(UINT joystick);
// dwSize must hold the structure's size.
UINT joyGetPosEx(UINT joystick, JOYINFOEX* info);
UINT joyGetPos(UINT joystick, JOYINFO* info);
// size must hold the structure's size.
UINT joyGetDevCapsA(UINT_PTR joystick, JOYCAPSA* caps, UINT size);
