// What the layer manager's text and cel animations reach above the graphics:
// the script variables (numbers drawn from them, frame numbers published into
// them) and the popup windows redrawn over a changed frame. The main window
// installs its host; until then the defaults answer as if nothing existed.
#pragma once

#include "platform/api/WinTypes.h"

class CLayerWindowSet;

class CGraphicsHost {
 public:
  virtual ~CGraphicsHost() = default;

  // 0 for a variable that does not exist.
  virtual LONG GetVariable(LONG index);
  virtual void SetVariable(LONG index, LONG value);
  // The popup windows that are shown, redrawn over the screen.
  virtual void RedrawPopups();
  // The message-window set the layer manager owns, or null when it cannot be made.
  virtual CLayerWindowSet* CreateWindowSet();
};

// Installs a host (null puts the empty one back).
void SetGraphicsHost(CGraphicsHost* host);
CGraphicsHost& GraphicsHost();
