/*
 * Does region arithmetic on lists of rectangles that never overlap. Add keeps that rule by cutting
 * away what is already covered before it stores the rest, and CombineRgn builds its unions and
 * intersections on Add and Intersect. Right and bottom edges are exclusive throughout.
 */
#include "platform/api/GdiRegion.h"

#include <algorithm>

namespace {

bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// For rectangles that do not meet, the result has crossed or equal edges, which IsEmpty
// recognizes.
RECT Common(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// The parts of r outside cut: at most four rectangles.
void Subtract(const RECT& r, const RECT& cut, std::vector<RECT>& out) {
  const RECT common = Common(r, cut);
  if (IsEmpty(common)) {
    out.push_back(r);
    return;
  }
  // The strips above and below take the full width, the side pieces only the common height, so no
  // corner is covered twice. Cutting {4,4,6,6} from {0,0,10,10} leaves {0,0,10,4}, {0,6,10,10},
  // {0,4,4,6} and {6,4,10,6}.
  const RECT pieces[4] = {{r.left, r.top, r.right, common.top},
                          {r.left, common.bottom, r.right, r.bottom},
                          {r.left, common.top, common.left, common.bottom},
                          {common.right, common.top, r.right, common.bottom}};
  for (const RECT& piece : pieces)
    if (!IsEmpty(piece)) out.push_back(piece);
}

}  // namespace

void CGdiRegion::Add(const RECT& rect) {
  if (IsEmpty(rect)) return;
  std::vector<RECT> pieces{rect};
  // Each stored rectangle in turn trims the pieces that survived the ones before it; what is left
  // at the end overlaps none of them.
  for (const RECT& have : rects_) {
    std::vector<RECT> left;
    for (const RECT& piece : pieces) Subtract(piece, have, left);
    pieces.swap(left);
    if (pieces.empty()) return;
  }
  rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void CGdiRegion::Intersect(const RECT& rect) {
  std::vector<RECT> kept;
  for (const RECT& have : rects_) {
    const RECT common = Common(have, rect);
    if (!IsEmpty(common)) kept.push_back(common);
  }
  rects_.swap(kept);
}

void CGdiRegion::Offset(int dx, int dy) {
  for (RECT& r : rects_) r = RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

RECT CGdiRegion::Box() const {
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  RECT box = rects_.front();
  for (const RECT& r : rects_)
    box = RECT{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
               std::max(box.bottom, r.bottom)};
  return box;
}

// The kind follows the number of stored rectangles. Touching ones are not merged, so {0,0,5,5}
// plus {5,0,10,5} counts as complex.
int CGdiRegion::Kind() const {
  if (rects_.empty()) return NULLREGION;
  return rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  // Corners may come in either order; equal edges give an empty region.
  return new CGdiRegion(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                             std::max(top, bottom)});
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  if (dst == nullptr || a == nullptr) return RGN_ERROR;
  if (mode == RGN_COPY) {
    if (dst != a) dst->Assign(*a);
    return dst->Kind();
  }
  if (b == nullptr) return RGN_ERROR;
  // The result is built apart from dst, which may be the same region as a or b. An unknown mode
  // leaves dst unchanged.
  CGdiRegion result;
  result.Assign(*a);
  if (mode == RGN_OR) {
    for (const RECT& r : b->Rects()) result.Add(r);
  } else if (mode == RGN_AND) {
    CGdiRegion common;
    for (const RECT& r : b->Rects()) {
      // A fresh copy of a is cut for each rectangle of b, because Intersect shrinks the region it
      // works on.
      CGdiRegion part;
      part.Assign(*a);
      part.Intersect(r);
      for (const RECT& piece : part.Rects()) common.Add(piece);
    }
    result.Assign(common);
  } else {
    return RGN_ERROR;
  }
  dst->Assign(result);
  return dst->Kind();
}

int OffsetRgn(HRGN region, int dx, int dy) {
  if (region == nullptr) return RGN_ERROR;
  region->Offset(dx, dy);
  return region->Kind();
}

int GetRgnBox(HRGN region, RECT* box) {
  if (region == nullptr || box == nullptr) return RGN_ERROR;
  *box = region->Box();
  return region->Kind();
}

int SelectClipRgn(HDC dc, HRGN region) {
  if (dc == nullptr) return RGN_ERROR;
  if (region == nullptr) {
    dc->SetClipRects(nullptr);
    return SIMPLEREGION;
  }
  dc->SetClipRects(&region->Rects());
  return region->Kind();
}
