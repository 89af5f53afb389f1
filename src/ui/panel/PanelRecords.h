// The records panels describe their drawing with: one blit, an item's four
// looks, and the part of a parts sheet each look is built from.
#pragma once

#include "platform/api/WinTypes.h"

// Modes: 0 copy, 1 transparent, 2 blend. A record whose destination comes
// from a parts table draws the part where the sheet places it.
struct PanelBlitRecord {
  int mode = 0;
  int dstX = 0;
  int dstY = 0;
  int srcX = 0;
  int srcY = 0;
  int width = 0;
  int height = 0;
  int srcSlot = 0;
};

struct PanelStatePart {
  int backgroundSlot = -1;  // -1: drawn over nothing
  int sheetSlot = 0;
  int part = 0;
  int defined = 0;
};

// Looks in order: normal, hover, pressed, disabled.
struct PanelItemRecord {
  static constexpr int kLookCount = 4;
  PanelBlitRecord looks[kLookCount] = {};
  PanelStatePart parts[kLookCount] = {};
};

// Neighbours and alternates, in the order up, down, left, right.
struct PanelNavigation {
  BYTE neighbour[4] = {};
  BYTE alternate[4] = {};
  BYTE defined = 0;
};

struct PanelItemRect {
  RECT rect{};
  WORD enabled = 0;
};
