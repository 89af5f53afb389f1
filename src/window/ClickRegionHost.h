// What the click regions ask of the main window: the interpreter's flags and
// variables and its pending instruction, the state of the system screens, the
// cursor, the key-state map and the joystick, the displayed layer for the
// highlight, and the pictures and layers the hit masks are built from. The
// main window implements it; tests use a fake.
#pragma once

#include <memory>

#include "platform/api/WinTypes.h"

class CFlagTable;
class CSurface;
class CVariableTable;

class CClickRegionHost {
 public:
  virtual ~CClickRegionHost() = default;

  // The interpreter's tables, null while it has none.
  virtual CFlagTable* RegionFlags() = 0;
  virtual CVariableTable* RegionVariables() = 0;
  // Releases the instruction that waits for the selection.
  virtual void CompleteRegionInstruction() = 0;
  virtual bool IsSystemScreenOpen() = 0;

  // The cursor in client coordinates (GetCursorPos, then ScreenToClient).
  virtual POINT CursorClientPosition() = 0;
  // Exclusive-or fill of a client rectangle on the displayed layer with the
  // colour (red, green, blue), redrawn at once; the layer manager moves it by
  // the view's scroll offset. Doing it twice restores the picture.
  virtual void InvertOnDisplayedLayer(const RECT& clientRect, BYTE red, BYTE green, BYTE blue) = 0;

  // The key-state map's bits for a virtual key (1 and 2: the mouse buttons)
  // and the clearing of all of them.
  virtual bool KeyPressedBit(int vk) = 0;
  virtual bool KeyReleasedBit(int vk) = 0;
  virtual void ClearKeyStateMap() = 0;
  // Joystick 0 as the system screens read it: button 1 is bit 4, button 2 bit 5.
  virtual WORD ReadJoystick() = 0;

  // An 8-bit picture through the graphics archive set (hit-mask pictures load
  // only as 256G), null when it does not load.
  virtual std::unique_ptr<CSurface> LoadHitMaskPicture(const char* name) = 0;
  // The surface of layer 0..127, null when the layer is empty.
  virtual CSurface* LayerSurface(int layer) = 0;
};
