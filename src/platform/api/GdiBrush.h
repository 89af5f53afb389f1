// A solid brush: the pattern of PATCOPY and PATINVERT.
#pragma once

#include "platform/api/GdiObject.h"

class CGdiBrush : public CGdiObject {
 public:
  explicit CGdiBrush(COLORREF color) : color_(color) {}
  COLORREF Color() const { return color_; }

 private:
  COLORREF color_;
};

using HBRUSH = CGdiBrush*;

HBRUSH CreateSolidBrush(COLORREF color);
