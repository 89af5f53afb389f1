// The desktop as SDL sees it: the current mode of the first display.
#pragma once

#include "platform/api/Display.h"

class CSdlDisplay final : public IDisplayBackend {
 public:
  DesktopInfo Desktop() override;
  bool SetFullScreen(bool fullScreen) override;
};
