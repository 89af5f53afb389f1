// Message boxes on the desktop through SDL's own box.
#pragma once

#include "platform/api/MessageBox.h"

class CSdlMessageBoxes final : public IMessageBoxBackend {
 public:
  int Show(const MessageBoxRequest& request) override;
};
