// The main window as the host of its click regions, and its cursor handling.
#include "graphics/Surface.h"
#include "interpreter/ScenarioInterpreter.h"
#include "window/CursorManager.h"
#include "window/GameWnd.h"

CFlagTable* CGameWnd::RegionFlags() { return interpreter ? interpreter->GetFlags() : nullptr; }

CVariableTable* CGameWnd::RegionVariables() { return interpreter ? interpreter->GetVariables() : nullptr; }

void CGameWnd::CompleteRegionInstruction() {
  if (interpreter) interpreter->CompleteInstruction();
}

POINT CGameWnd::CursorClientPosition() {
  POINT point;
  GetCursorPos(&point);
  ScreenToClient(GetSafeHwnd(), &point);
  return point;
}

// The displayed layer belongs to the layer manager; without one nothing is shown to invert.
void CGameWnd::InvertOnDisplayedLayer(const RECT&, BYTE, BYTE, BYTE) {}

// The key-state map and the joystick reader come with the input routing; until
// then no key bit is set and no joystick button is down.
bool CGameWnd::KeyPressedBit(int) { return false; }
bool CGameWnd::KeyReleasedBit(int) { return false; }
void CGameWnd::ClearKeyStateMap() {}
WORD CGameWnd::ReadJoystick() { return 0; }

// Pictures come through the graphics archive set, layers from the layer
// manager; without them there is nothing to build a mask from.
std::unique_ptr<CSurface> CGameWnd::LoadHitMaskPicture(const char*) { return nullptr; }
CSurface* CGameWnd::LayerSurface(int) { return nullptr; }

BOOL CGameWnd::OnSetCursor(HWND, UINT hitTest, UINT) {
  if (hitTest != HTCLIENT) return static_cast<BOOL>(Default());
  if (cursors && !SetLogCursor()) cursors->Restore();
  return TRUE;
}

// The message log puts up its own cursor; it is never open before the layer manager shows it.
bool CGameWnd::SetLogCursor() { return false; }
