/*
 * Answers the multimedia joystick calls from one replaceable backend, and reports the stick as
 * unplugged when there is none or it is absent. The position calls check their arguments first,
 * then read the stick, and write to the caller's structure only after the read succeeds. The
 * backend is held by a plain pointer that is never deleted here, so it must outlive its use.
 */
#include "platform/api/Joystick.h"

#include "platform/api/JoystickBackend.h"

namespace {

IJoystickBackend* g_backend = nullptr;

// The backend's signed axes shifted onto the unsigned range the calls report.
constexpr int kAxisShift = 32768;
constexpr UINT kAxisMax = 65535;

bool ReadStick(UINT joystick, JoystickState& state) {
  return g_backend && g_backend->IsPresent(joystick) && g_backend->Read(joystick, state);
}

// Maps -32768 to 0, 0 to 32768 and 32767 to 65535, which is kAxisMax.
UINT AxisPosition(int value) { return static_cast<UINT>(value + kAxisShift); }

}  // namespace

void SetJoystickBackend(IJoystickBackend* backend) { g_backend = backend; }

IJoystickBackend* GetJoystickBackend() { return g_backend; }

UINT joySetCapture(HWND, UINT joystick, UINT, BOOL) {
  return g_backend && g_backend->IsPresent(joystick) ? JOYERR_NOERROR : JOYERR_UNPLUGGED;
}

UINT joyReleaseCapture(UINT joystick) {
  return g_backend && g_backend->IsPresent(joystick) ? JOYERR_NOERROR : JOYERR_UNPLUGGED;
}

UINT joyGetPosEx(UINT joystick, JOYINFOEX* info) {
  if (!info || info->dwSize < sizeof(JOYINFOEX)) return JOYERR_PARMS;
  JoystickState state;
  if (!ReadStick(joystick, state)) return JOYERR_UNPLUGGED;
  info->dwXpos = AxisPosition(state.x);
  info->dwYpos = AxisPosition(state.y);
  info->dwButtons = state.buttons;
  DWORD count = 0;
  // Each round clears the lowest set bit, so the loop counts the buttons held: 1011 binary takes
  // three rounds.
  for (DWORD bits = state.buttons; bits; bits &= bits - 1) ++count;
  info->dwButtonNumber = count;
  return JOYERR_NOERROR;
}

UINT joyGetPos(UINT joystick, JOYINFO* info) {
  if (!info) return JOYERR_PARMS;
  JoystickState state;
  if (!ReadStick(joystick, state)) return JOYERR_UNPLUGGED;
  info->wXpos = AxisPosition(state.x);
  info->wYpos = AxisPosition(state.y);
  // This older call reports just the first four buttons.
  info->wButtons = state.buttons & 0xF;
  return JOYERR_NOERROR;
}

UINT joyGetDevCapsA(UINT_PTR joystick, JOYCAPSA* caps, UINT size) {
  if (!caps || size < sizeof(JOYCAPSA)) return JOYERR_PARMS;
  if (!g_backend || !g_backend->IsPresent(static_cast<UINT>(joystick))) return JOYERR_UNPLUGGED;
  *caps = JOYCAPSA{};
  caps->wXmax = kAxisMax;
  caps->wYmax = kAxisMax;
  caps->wNumButtons = 32;
  return JOYERR_NOERROR;
}
