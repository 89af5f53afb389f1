// Layers: creating, loading, clearing, freeing and showing them, and the
// repaint that follows every change to the displayed layer.
#include "graphics/LayerManager.h"

#include <algorithm>

#include "data/AppSettings.h"
#include "graphics/GraphicsArchiveSet.h"
#include "graphics/GraphicsHost.h"
#include "graphics/LayerWindowSet.h"
#include "platform/api/RectOps.h"
#include "platform/api/Window.h"

// Owns the numbered layers and the view state: which layer is displayed, at what scroll offset,
// and whether it is shown at all. Operations find a layer by its number, change or replace its
// surface, and then ask for a repaint, which is dropped unless that layer is the one on display.
// CreatePages has to succeed before anything is presented, since it makes the composition surface.
// Freeing a layer or loading an animation sheet does not repaint.
CLayerManager::CLayerManager() {
  mmxFlag = g_appSettings != nullptr ? g_appSettings->hasMmx : 0;
  windowSet = GraphicsHost().CreateWindowSet();
}

CLayerManager::~CLayerManager() {
  delete windowSet;
  windowSet = nullptr;
  // A work surface an effect left published is deleted here; the effect that
  // publishes one deletes it itself when it ends normally.
  delete effectWorkSurface;
  effectWorkSurface = nullptr;
}

// 130 gives layer 2, while -1 keeps its remainder of -1 and gives null. An empty slot also gives
// null, so callers test the result.
CSurface* CLayerManager::ReducedLayer(int n) const {
  const int i = n % kLayerCount;
  return i < 0 ? nullptr : layers[static_cast<std::size_t>(i)].get();
}

// No wrapping: 130 gives null here, not layer 2.
CSurface* CLayerManager::ExactLayer(int n) const {
  return n < 0 || n >= kLayerCount ? nullptr : layers[static_cast<std::size_t>(n)].get();
}

CSurface* CLayerManager::GetLayer(int n) const { return ReducedLayer(n); }

CSurface* CLayerManager::CurrentLayer() const { return ExactLayer(displayedLayer); }

std::unique_ptr<CSurface> CLayerManager::NewBlankSurface(int width, int height) {
  auto surface = std::make_unique<CSurface>();
  if (!surface->Create32(width, height, 0)) return nullptr;
  surface->Clear(0, 0, 0);  // black, and with the mask fully transparent
  return surface;
}

// Numbers wrap as in ReducedLayer, so with layer 2 displayed, 130 counts as displayed too.
bool CLayerManager::IsDisplayedAndShown(int n) const {
  return shown != 0 && n >= 0 && n % kLayerCount == displayedLayer;
}

// InvalidateRect only marks the area; UpdateWindow has it painted before returning. Surfaces and
// view fields must therefore hold their new values before this call.
void CLayerManager::Redraw(const RECT& windowRect) {
  HWND window = GetScreenWindow();
  InvalidateRect(window, &windowRect, FALSE);
  UpdateWindow(window);
}

void CLayerManager::RedrawLayerRect(int n, RECT layerRect) {
  if (!IsDisplayedAndShown(n)) return;
  // IntersectRect treats a rectangle with reversed corners as empty, which would lose the repaint.
  if (layerRect.left > layerRect.right) std::swap(layerRect.left, layerRect.right);
  if (layerRect.top > layerRect.bottom) std::swap(layerRect.top, layerRect.bottom);
  // From layer to window coordinates: with scrollX 200, layer column 500 is window column 300.
  const RECT moved{layerRect.left - scrollX, layerRect.top - scrollY, layerRect.right - scrollX,
                   layerRect.bottom - scrollY};
  RECT visible{};
  if (IntersectRect(&visible, &moved, &kScreenRect)) Redraw(visible);
}

void CLayerManager::RedrawScreenIfShown(int n) {
  if (IsDisplayedAndShown(n)) Redraw(kScreenRect);
}

// Destroys the surface held before, so pointers to it taken earlier become invalid. The index is
// not checked and must be 0 to 127.
void CLayerManager::ReplaceLayer(int i, std::unique_ptr<CSurface> surface) {
  layers[static_cast<std::size_t>(i)] = std::move(surface);
}

UINT CLayerManager::CreatePages(HDC) {
  for (int i = 0; i < 2; ++i) {
    auto page = NewBlankSurface(kScreenWidth, kScreenHeight);
    if (!page) return 0;
    ReplaceLayer(i, std::move(page));
  }
  composition = NewBlankSurface(kScreenWidth, kScreenHeight);
  if (!composition) return 0;
  // The message window set is created here once it exists.
  return 1;
}

// A width or height below 1 just deletes the layer and still returns 1.
UINT CLayerManager::CreateLayer(int n, int width, int height) {
  if (n < 0 || n >= kLayerCount) return 0;
  // The old surface goes before the new one is allocated, so a failed allocation leaves the layer
  // empty.
  ReplaceLayer(n, nullptr);
  if (width >= 1 && height >= 1) {
    auto surface = NewBlankSurface(width, height);
    if (!surface) return 0;
    ReplaceLayer(n, std::move(surface));
  }
  RedrawScreenIfShown(n);
  return 1;
}

bool CLayerManager::LoadLayerImage(int n, const char* name) {
  const int i = n % kLayerCount;
  if (i < 0 || graphicsSet == nullptr) return false;
  // An 8-bit layer is dropped first, so the image takes the slot as if it had been empty.
  if (CSurface* old = layers[static_cast<std::size_t>(i)].get(); old != nullptr && old->BitsPerPixel() == 8)
    ReplaceLayer(i, nullptr);
  CSurface* layer = layers[static_cast<std::size_t>(i)].get();
  // Only a load into an existing layer tells the player that the name is missing.
  std::unique_ptr<CSurface> image = graphicsSet->LoadImageByName(name, layer == nullptr);
  if (!image) return false;
  const SIZE imageSize = image->GetSize();
  SIZE changed = imageSize;
  if (layer == nullptr) {
    ReplaceLayer(i, std::move(image));
  } else {
    const SIZE layerSize = layer->GetSize();
    // Only an image at least as large in both directions takes over the slot. An 800 x 300 image
    // over a 640 x 480 layer gives a new 800 x 480 surface instead.
    if (imageSize.cx >= layerSize.cx && imageSize.cy >= layerSize.cy) {
      ReplaceLayer(i, std::move(image));
    } else {
      // The layer keeps its size where it is larger; the rest stays black.
      changed = SIZE{std::max(layerSize.cx, imageSize.cx), std::max(layerSize.cy, imageSize.cy)};
      auto grown = std::make_unique<CSurface>();
      if (!grown->Create32(changed.cx, changed.cy, image->NoMask())) return false;
      if (image->NoMask() && !grown->AllocAlpha(changed.cx, changed.cy, 1)) return false;
      // The new surface must be in its slot before the copy, which looks the layer up by number.
      // From here on `layer` points to a deleted surface.
      ReplaceLayer(i, std::move(grown));
      CopyImageWithAlpha(i, POINT{0, 0}, *image, RECT{0, 0, imageSize.cx, imageSize.cy});
    }
  }
  RedrawLayerRect(i, RECT{0, 0, changed.cx, changed.cy});
  return true;
}

void CLayerManager::CopyImageWithAlpha(int n, POINT dst, const CSurface& src, RECT srcRect) {
  if (CSurface* layer = ReducedLayer(n)) layer->CopyWithAlpha(dst, src, srcRect);
}

void CLayerManager::ClearLayer(int n, BYTE red, BYTE green, BYTE blue) {
  CSurface* layer = ExactLayer(n);
  if (layer == nullptr) return;
  layer->Clear(red, green, blue);
  RedrawScreenIfShown(n);
}

void CLayerManager::FillLayerRect(int n, BYTE red, BYTE green, BYTE blue, int x, int y, int w, int h, int mode) {
  CSurface* layer = ReducedLayer(n);
  if (layer == nullptr) return;
  RECT rect{x, y, x + w, y + h};
  // A negative size extends left or up: x = 100 with w = -40 covers columns 60 to 100.
  if (rect.left > rect.right) std::swap(rect.left, rect.right);
  if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
  const RECT changed = rect;
  if (mode == 0) {
    layer->FillRectRgb(rect, red, green, blue);
  } else {
    layer->XorRectRgb(rect, red, green, blue);
  }
  RedrawLayerRect(n, changed);
}

// The bit mask maps negative numbers into range as well: -1 frees layer 127.
void CLayerManager::FreeLayer(int n) {
  const int i = n & (kLayerCount - 1);
  celAnimator.ResetForLayer(i);
  ReplaceLayer(i, nullptr);
}

bool CLayerManager::LoadAnimatedLayer(int n, const char* name) {
  const int i = n & (kLayerCount - 1);
  ReplaceLayer(i, nullptr);
  ReplaceLayer(i, celAnimator.LoadFile(static_cast<BYTE>(i), name));
  return layers[static_cast<std::size_t>(i)] != nullptr;
}

// The resets wait for a second pass, so UsesLayer is asked about every layer before any animation
// is reset.
void CLayerManager::FreeAnimatedLayers() {
  for (int i = 0; i < kLayerCount; ++i)
    if (celAnimator.UsesLayer(i)) ReplaceLayer(i, nullptr);
  for (int i = 0; i < kLayerCount; ++i) celAnimator.ResetForLayer(i);
}

bool CLayerManager::TickAnimations(DWORD ticks) {
  // The threaded fade writes the displayed layer from its own thread.
  std::lock_guard<std::recursive_mutex> guard(effectLock);
  celAnimator.Tick(ticks);
  return false;
}

// Does nothing for a missing layer, one that is not 32-bit, or a view already shown at the same
// offset.
void CLayerManager::ShowLayer(int n, int x, int y) {
  const CSurface* layer = ExactLayer(n);
  if (layer == nullptr || layer->BitsPerPixel() != 32) return;
  if (shown != 0 && displayedLayer == n && scrollX == x && scrollY == y) return;
  // Set before the repaint, because Paint reads these fields during Redraw.
  shown = 1;
  displayedLayer = n;
  scrollX = x;
  scrollY = y;
  Redraw(kScreenRect);
}

// The layer number and scroll offset are kept; with shown at 0 the repaint fills the window with
// black.
void CLayerManager::HideView() {
  if (shown == 0) return;
  shown = 0;
  Redraw(kScreenRect);
}
