// What a backend does for the cursor calls: it makes desktop cursors of the
// system shapes and of image frames, shows one of them, and captures the mouse
// (its events keep coming while a button is held outside the window).
#pragma once

#include "platform/api/CursorFile.h"

enum class SystemCursorShape { Arrow, AppStarting, Cross, IBeam, No, SizeAll, SizeNesw, SizeNs, SizeNwse, SizeWe, Wait };

class ICursorBackend {
 public:
  virtual ~ICursorBackend() = default;

  // A desktop cursor the backend owns until DestroyCursor, or null.
  virtual void* CreateSystemCursor(SystemCursorShape shape) = 0;
  virtual void* CreateImageCursor(const CursorFrame& frame) = 0;
  virtual void DestroyCursor(void* cursor) = 0;
  // Null hides the cursor over the window.
  virtual void ShowCursor(void* cursor) = 0;
  virtual void CaptureMouse(bool capture) = 0;
};

// Installing a backend (or null) drops every desktop cursor made by the one
// before; cursor handles stay valid and make theirs again when shown.
void SetCursorBackend(ICursorBackend* backend);
ICursorBackend* GetCursorBackend();
