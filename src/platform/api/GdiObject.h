// Base of every drawing object a handle can name (bitmaps, brushes, fonts).
#pragma once

#include "platform/api/WinTypes.h"

class CGdiObject {
 public:
  CGdiObject() = default;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  virtual ~CGdiObject() = default;
};

using HGDIOBJ = CGdiObject*;

// Deletes the object. A null handle fails; deleting an object still selected
// into a device context is the caller's fault, as on the original platform.
BOOL DeleteObject(HGDIOBJ object);
