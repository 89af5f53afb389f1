// Copies, stretches and blends between layers.
#include <memory>

#include "graphics/LayerManager.h"
#include "graphics/PixelBlend.h"

// Copies, stretches and blends rectangles from layer a to layer b, then repaints what changed in b
// if b is on display. The copies and the stretch find their layers by the reduced number, while
// the blends go through PrepareBlend, which takes exact numbers and 32-bit surfaces and clips
// before any pixel is touched. The destination must be written before RedrawLayerRect runs,
// because the window is painted inside that call.
void CLayerManager::CopyLayerRect(int a, int x, int y, int w, int h, int b, int dx, int dy) {
  const CSurface* src = ReducedLayer(a);
  CSurface* dst = ReducedLayer(b);
  if (src == nullptr || dst == nullptr) return;
  RedrawLayerRect(b, dst->Copy(POINT{dx, dy}, *src, RECT{x, y, x + w, y + h}));
}

void CLayerManager::TransCopyLayerRect(int a, int x, int y, int w, int h, int b, int dx, int dy) {
  const CSurface* src = ReducedLayer(a);
  CSurface* dst = ReducedLayer(b);
  if (src == nullptr || dst == nullptr) return;
  RedrawLayerRect(b, dst->TransCopy(POINT{dx, dy}, *src, RECT{x, y, x + w, y + h}));
}

// Returns 0 without a repaint when a layer is missing, the mode is neither 0 nor 1, or the
// intermediate surface cannot be made.
UINT CLayerManager::StretchLayerRect(int mode, int a, int left, int top, int right, int bottom, int b, int dstLeft,
                                     int dstTop, int dstRight, int dstBottom) {
  const CSurface* src = ReducedLayer(a);
  CSurface* dst = ReducedLayer(b);
  if (src == nullptr || dst == nullptr) return 0;
  if (mode == 0) {
    dst->StretchCopy(*src, left, top, right, bottom, dstLeft, dstTop, dstRight, dstBottom);
  } else if (mode == 1) {
    // Stretched apart first, so that black stays transparent on the way in.
    const int width = dstRight - dstLeft;
    const int height = dstBottom - dstTop;
    auto stretched = std::make_unique<CSurface>();
    if (!stretched->Create32(width, height, 0)) return 0;
    // The intermediate picture starts at (0, 0); the destination offset is applied only by the
    // TransCopy that follows.
    stretched->StretchCopy(*src, left, top, right, bottom, 0, 0, width, height);
    dst->TransCopy(POINT{dstLeft, dstTop}, *stretched, RECT{0, 0, width, height});
  } else {
    return 0;
  }
  // The corners may be reversed here: RedrawLayerRect swaps them, so 300 to 100 repaints columns
  // 100 to 300.
  RedrawLayerRect(b, RECT{dstLeft, dstTop, dstRight, dstBottom});
  return 1;
}

// The row loops of both blends have no bounds checks and rely on the clipping done here, which
// changes srcRect and dst in place. False also covers a rectangle left empty, so the callers then
// neither blend nor repaint.
bool CLayerManager::PrepareBlend(int a, int b, RECT& srcRect, POINT& dst, CSurface*& src, CSurface*& dstLayer) const {
  src = ExactLayer(a);
  dstLayer = ExactLayer(b);
  if (src == nullptr || dstLayer == nullptr || src->BitsPerPixel() != 32 || dstLayer->BitsPerPixel() != 32)
    return false;
  dstLayer->ClipRects(dst, *src, srcRect);
  return srcRect.right > srcRect.left && srcRect.bottom > srcRect.top;
}

void CLayerManager::BlendLayer(int a, int x, int y, int w, int h, int b, int dx, int dy, int level) {
  RECT rect{x, y, x + w, y + h};
  POINT at{dx, dy};
  CSurface* src = nullptr;
  CSurface* dst = nullptr;
  if (!PrepareBlend(a, b, rect, at, src, dst)) return;
  const int width = rect.right - rect.left;
  for (int row = 0; row < rect.bottom - rect.top; ++row) {
    // Four bytes per pixel, so column 10 starts at byte 40 of the row.
    blend::LevelRow(dst->ColourBitmap()->Row(at.y + row) + at.x * 4,
                    src->ColourBitmap()->Row(rect.top + row) + rect.left * 4, width, level);
  }
  RedrawLayerRect(b, RECT{at.x, at.y, at.x + width, at.y + rect.bottom - rect.top});
}

void CLayerManager::BlendLayerTransparent(int a, int x, int y, int w, int h, int b, int dx, int dy, int level) {
  RECT rect{x, y, x + w, y + h};
  POINT at{dx, dy};
  CSurface* src = nullptr;
  CSurface* dst = nullptr;
  if (!PrepareBlend(a, b, rect, at, src, dst)) return;
  if (!src->HasMaskBitmap() && src->Alpha() == nullptr) return;  // no transparency to weight the level by
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // The alpha plane holds one byte per pixel without padding: in a 640-wide source, row 2, column
  // 5 is byte 2 * 640 + 5 = 1285.
  const std::size_t alphaPitch = static_cast<std::size_t>(src->GetSize().cx);
  BYTE weights[256];
  blend::WeightTable(level, weights);
  for (int row = 0; row < height; ++row) {
    const int sy = rect.top + row;
    BYTE* out = dst->ColourBitmap()->Row(at.y + row) + at.x * 4;
    const BYTE* in = src->ColourBitmap()->Row(sy) + rect.left * 4;
    // A mask takes precedence over an alpha plane. Its row is passed from the start with rect.left
    // beside it, whereas the colour pointer is already advanced.
    if (src->HasMaskBitmap()) {
      blend::LevelRowMasked(out, in, src->MaskBitmap()->Row(sy), rect.left, width, level);
    } else {
      const BYTE* alpha = src->Alpha() + sy * alphaPitch + rect.left;
      if (mmxFlag) {
        blend::WeightedRowSse2(out, in, alpha, width, weights);
      } else {
        blend::WeightedRowPlain(out, in, alpha, width, weights);
      }
    }
  }
  RedrawLayerRect(b, RECT{at.x, at.y, at.x + width, at.y + height});
}
