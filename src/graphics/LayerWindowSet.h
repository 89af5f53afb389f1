// The message windows as the layer manager sees them: it owns the set and
// composites it over what it paints. The graphics host makes the set (the
// main window's host makes the message windows); with the empty host there
// is none.
#pragma once

#include "platform/api/WinTypes.h"

class CSurface;

class CLayerWindowSet {
 public:
  virtual ~CLayerWindowSet() = default;

  // Every shown window drawn into target, moved by dst and cut to clip.
  virtual void DrawAll(CSurface* target, POINT dst, RECT clip) = 0;
};
