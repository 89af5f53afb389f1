// Message boxes on the desktop through SDL's own box, over the game window.
#pragma once

#include "platform/api/MessageBox.h"
#include "platform/sdl/SdlWindowHost.h"

class CSdlMessageBoxes final : public IMessageBoxBackend {
 public:
  explicit CSdlMessageBoxes(CSdlWindowHost& host) : host_(host) {}
  int Show(const MessageBoxRequest& request) override;

 private:
  CSdlWindowHost& host_;
};
