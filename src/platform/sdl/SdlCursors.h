// Cursors on the desktop through SDL: its system cursors, colour cursors made
// from image frames, and mouse capture. Main thread only, as all of SDL.
#pragma once

#include "platform/api/CursorBackend.h"

class CSdlCursors final : public ICursorBackend {
 public:
  void* CreateSystemCursor(SystemCursorShape shape) override;
  void* CreateImageCursor(const CursorFrame& frame) override;
  void DestroyCursor(void* cursor) override;
  void ShowCursor(void* cursor) override;
  void CaptureMouse(bool capture) override;
};
