// The main window as the host of its click regions, and its cursor handling.
#include "graphics/GraphicsArchiveSet.h"
#include "graphics/LayerManager.h"
#include "graphics/Surface.h"
#include "interpreter/ScenarioInterpreter.h"
#include "screens/SystemScreenManager.h"
#include "window/CursorManager.h"
#include "window/GameWnd.h"
#include "window/KeyStateMap.h"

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

// An exclusive-or fill of the displayed layer, at the region moved by the
// scroll offset, so that drawing it twice restores the picture.
void CGameWnd::InvertOnDisplayedLayer(const RECT& rect, BYTE red, BYTE green, BYTE blue) {
  if (!layers) return;
  const POINT scroll = layers->GetScrollOffset();
  layers->FillLayerRect(layers->GetDisplayedLayer(), red, green, blue, rect.left + scroll.x, rect.top + scroll.y,
                        rect.right - rect.left, rect.bottom - rect.top, 1);
}

bool CGameWnd::KeyPressedBit(int vk) { return g_keyStateMap && g_keyStateMap->IsPressed(vk); }
bool CGameWnd::KeyReleasedBit(int vk) { return g_keyStateMap && g_keyStateMap->IsReleased(vk); }

void CGameWnd::ClearKeyStateMap() {
  if (g_keyStateMap) g_keyStateMap->Clear();
}

WORD CGameWnd::ReadJoystick() { return screens ? CSystemScreenManager::ReadJoystick() : 0; }

// Pictures come through the graphics archive set, layers from the layer
// manager; without them there is nothing to build a mask from.
std::unique_ptr<CSurface> CGameWnd::LoadHitMaskPicture(const char* name) {
  return graphicsSet ? graphicsSet->Load8BitImageByName(name) : nullptr;
}
CSurface* CGameWnd::LayerSurface(int n) { return layers ? layers->GetLayer(n) : nullptr; }

BOOL CGameWnd::OnSetCursor(HWND, UINT hitTest, UINT) {
  if (hitTest != HTCLIENT) return static_cast<BOOL>(Default());
  if (cursors && !SetLogCursor()) cursors->Restore();
  return TRUE;
}

// The message log puts up its own cursor; it is never open before the layer manager shows it.
bool CGameWnd::SetLogCursor() { return false; }
