// The graphics host the game runs with: the interpreter's variables and the
// main window's popup windows, as far as each exists.
#pragma once

#include "graphics/GraphicsHost.h"

class CMainWindowGraphicsHost : public CGraphicsHost {
 public:
  LONG GetVariable(LONG index) override;
  void SetVariable(LONG index, LONG value) override;
  void RedrawPopups() override;
  CLayerWindowSet* CreateWindowSet() override;
};
