// The desktop as SDL sees it (the current mode of the first display), and
// full screen as the screen window made desktop-sized.
#pragma once

#include "platform/api/Display.h"
#include "platform/sdl/SdlWindowHost.h"

class CSdlDisplay final : public IDisplayBackend {
 public:
  explicit CSdlDisplay(CSdlWindowHost& host) : host_(host) {}
  DesktopInfo Desktop() override;
  bool SetFullScreen(bool fullScreen) override { return host_.SetFullScreen(fullScreen); }

 private:
  CSdlWindowHost& host_;
};
