// Painting the window: the displayed layer at its scroll offset, composed
// with the message windows in the composition surface, copied to the window.
#include <algorithm>

#include "graphics/LayerManager.h"
#include "graphics/LayerWindowSet.h"
#include "platform/api/Raster.h"
#include "platform/api/RectOps.h"

namespace {

// Draws the view in two ways. Paint goes through Present, which builds the picture in the
// composition surface, with scroll view and message windows on top, and then copies it to the
// window. PaintRect copies straight from the surfaces to a given point and leaves the message
// windows out. Both give black when nothing is shown, and both shift the picture and blacken the
// margins during a shake.
void FillBlack(HDC dc, int x, int y, int width, int height) { PatBlt(dc, x, y, width, height, BLACKNESS); }

}  // namespace

void CLayerManager::Paint(HDC dc, const RECT* update) {
  if (shown == 0 || CurrentLayer() == nullptr) {
    FillBlack(dc, 0, 0, kScreenWidth, kScreenHeight);
    return;
  }
  if (shaking != 0) {
    PaintShaking(dc);
    return;
  }
  if (update != nullptr) {
    // The update rectangle is in window coordinates; adding the scroll offset gives the part of
    // the layer beneath it.
    Present(dc, RECT{update->left + scrollX, update->top + scrollY, update->right + scrollX, update->bottom + scrollY},
            POINT{update->left, update->top});
    return;
  }
  Present(dc, RECT{scrollX, scrollY, scrollX + kScreenWidth, scrollY + kScreenHeight}, POINT{0, 0});
}

// Phases 0 and 1 move the picture right and down, phase 2 left and up. With amplitude 8 and no
// scroll, layer columns 0 to 792 land at window column 8, and in phase 2 columns 8 to 800 land at
// column 0.
void CLayerManager::PaintShaking(HDC dc) {
  if (shakePhase == 0 || shakePhase == 1) {
    Present(dc,
            RECT{scrollX, scrollY, scrollX - shakeAmplitudeX + kScreenWidth, scrollY - shakeAmplitudeY + kScreenHeight},
            POINT{shakeAmplitudeX, shakeAmplitudeY});
  } else if (shakePhase == 2) {
    Present(dc,
            RECT{scrollX + shakeAmplitudeX, scrollY + shakeAmplitudeY, scrollX + kScreenWidth, scrollY + kScreenHeight},
            POINT{0, 0});
  }
  // The shift leaves one vertical and one horizontal strip without picture, each as thick as the
  // amplitude.
  FillBlack(dc, shakeMarginX, 0, shakeAmplitudeX, kScreenHeight);
  FillBlack(dc, 0, shakeMarginY, kScreenWidth, shakeAmplitudeY);
}

// `rect` is in layer coordinates, `at` in window coordinates.
void CLayerManager::Present(HDC dc, RECT rect, POINT at) {
  // The threaded fade reads and writes the displayed layer on its own thread.
  std::lock_guard<std::recursive_mutex> guard(effectLock);
  const CSurface* layer = CurrentLayer();
  if (layer == nullptr) return;
  // An effect presents its own steps: the raw layer, nothing composed over it.
  if (effectRunning != 0) {
    layer->BltToDC(dc, rect, at);
    return;
  }
  // The whole rectangle is refreshed first, so that nothing composed by an
  // earlier paint stays behind the scroll view.
  composition->Copy(at, *layer, rect);
  if (scrollViewActive != 0) {
    // The scroll view's layer can have been freed meanwhile, in which case the view is left out.
    if (const CSurface* view = ExactLayer(scrollViewLayer))
      composition->Copy(POINT{scrollViewRect.left, scrollViewRect.top}, *view, scrollViewSourceRect);
  }
  // Drawn after the scroll view so that the message windows lie over it.
  if (windowSet != nullptr) windowSet->DrawAll(composition.get(), at, rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // The composition surface is laid out in window coordinates, so source and destination both
  // start at `at`.
  composition->BltToDC(dc, RECT{at.x, at.y, at.x + width, at.y + height}, at);
}

void CLayerManager::PaintRect(int left, int top, int right, int bottom, HDC dc, int dstX, int dstY) {
  const RECT windowRect{left, top, right, bottom};
  const POINT dst{dstX, dstY};
  if (shown == 0 || CurrentLayer() == nullptr) {
    FillBlack(dc, dstX, dstY, right - left, bottom - top);
    return;
  }
  // The order sets what lies on top: the layer, then an effect's work surface, then the scroll
  // view.
  PaintRectFromLayer(windowRect, dc, dst);
  if (effectWorkSurface != nullptr)
    PaintRectFromSurface(*effectWorkSurface, effectRect, windowRect, POINT{0, 0}, dc, dst);
  if (scrollViewActive != 0) {
    if (const CSurface* view = ExactLayer(scrollViewLayer))
      PaintRectFromSurface(*view, scrollViewRect, windowRect,
                           POINT{scrollViewSourceRect.left, scrollViewSourceRect.top}, dc, dst);
  }
}

void CLayerManager::PaintRectFromLayer(const RECT& windowRect, HDC dc, POINT dst) {
  int shiftX = 0;
  int shiftY = 0;
  if (shaking != 0) {
    // Matches PaintShaking: in phase 1 with amplitude 8, window column 8 reads layer column 0.
    const int sign = shakePhase == 2 ? 1 : -1;
    shiftX = sign * shakeAmplitudeX;
    shiftY = sign * shakeAmplitudeY;
  }
  const int width = windowRect.right - windowRect.left;
  const int height = windowRect.bottom - windowRect.top;
  const int srcX = windowRect.left + scrollX + shiftX;
  const int srcY = windowRect.top + scrollY + shiftY;
  // Relies on PaintRect having checked that the displayed layer exists.
  CurrentLayer()->BltToDC(dc, RECT{srcX, srcY, srcX + width, srcY + height}, dst);
  if (shaking == 0) return;
  const RECT margins[2] = {{shakeMarginX, 0, shakeMarginX + shakeAmplitudeX, kScreenHeight},
                           {0, shakeMarginY, kScreenWidth, shakeMarginY + shakeAmplitudeY}};
  for (const RECT& margin : margins) {
    RECT part{};
    if (!IntersectRect(&part, &margin, &windowRect)) continue;
    // Moves the strip from window coordinates to the target: with windowRect.left 80 and dst.x 0,
    // a part starting at column 100 is filled from column 20.
    FillBlack(dc, dst.x + part.left - windowRect.left, dst.y + part.top - windowRect.top, part.right - part.left,
              part.bottom - part.top);
  }
}

void CLayerManager::PaintRectFromSurface(const CSurface& surface, const RECT& area, const RECT& windowRect,
                                         POINT sourceOrigin, HDC dc, POINT dst) {
  RECT part{};
  if (!IntersectRect(&part, &area, &windowRect)) return;
  const int srcX = sourceOrigin.x + part.left - area.left;
  const int srcY = sourceOrigin.y + part.top - area.top;
  surface.BltToDC(dc, RECT{srcX, srcY, srcX + part.right - part.left, srcY + part.bottom - part.top},
                  POINT{dst.x + part.left - windowRect.left, dst.y + part.top - windowRect.top});
}
