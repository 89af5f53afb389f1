// The desktop of a headless run: a fixed size and depth that tests may set,
// and a full-screen switch that only records its state.
#pragma once

#include "platform/api/Display.h"

class CHeadlessDisplay final : public IDisplayBackend {
 public:
  DesktopInfo Desktop() override { return desktop_; }
  bool SetFullScreen(bool fullScreen) override {
    fullScreen_ = fullScreen;
    return true;
  }

  void SetDesktop(const DesktopInfo& desktop) { desktop_ = desktop; }
  bool FullScreen() const { return fullScreen_; }

 private:
  DesktopInfo desktop_;
  bool fullScreen_ = false;
};
