// The rectangle functions of the system: intersection and offset.
#pragma once

#include <algorithm>

#include "platform/api/WinTypes.h"

// The common part of a and b; an empty one gives {0, 0, 0, 0} and FALSE.
inline BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
  const RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
               std::min(a->bottom, b->bottom)};
  if (r.left >= r.right || r.top >= r.bottom) {
    *out = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *out = r;
  return TRUE;
}

inline BOOL OffsetRect(RECT* rect, int dx, int dy) {
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return TRUE;
}
