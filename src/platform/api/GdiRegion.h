// Clip regions: unions of rectangles, kept as rectangles that do not overlap,
// so a clipped raster operation touches each pixel once. A device context
// holds a copy of the region selected into it; BitBlt and PatBlt on that
// context change only the pixels inside it.
#pragma once

#include <vector>

#include "platform/api/DeviceContext.h"
#include "platform/api/GdiObject.h"

constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_COPY = 5;

// Results of the region calls.
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

class CGdiRegion : public CGdiObject {
 public:
  CGdiRegion() = default;
  explicit CGdiRegion(const RECT& rect) { Add(rect); }

  // Adds the part of the rectangle not yet covered.
  void Add(const RECT& rect);
  void Intersect(const RECT& rect);
  void Offset(int dx, int dy);
  void Clear() { rects_.clear(); }
  RECT Box() const;
  int Kind() const;
  const std::vector<RECT>& Rects() const { return rects_; }
  void Assign(const CGdiRegion& other) { rects_ = other.rects_; }

 private:
  std::vector<RECT> rects_;
};

using HRGN = CGdiRegion*;

HRGN CreateRectRgn(int left, int top, int right, int bottom);
// dst = a op b (b is unused with RGN_COPY); the result's kind.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, RECT* box);
// The context keeps a copy; null removes its clip.
int SelectClipRgn(HDC dc, HRGN region);
