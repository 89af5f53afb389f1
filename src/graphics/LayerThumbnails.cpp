// The save records' thumbnails, a save slot's thumbnail drawn back into a
// layer, and the capture of the current view.
#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "graphics/LayerManager.h"
#include "graphics/LayerWindowSet.h"
#include "save/SystemSaveFile.h"

namespace {

constexpr int kW = CLayerManager::kThumbnailWidth;
constexpr int kH = CLayerManager::kThumbnailHeight;

// Pixels are copied between these buffers and the save records without conversion, so both sizes
// must agree.
static_assert(CLayerManager::kThumbnailBytes == kThumbnailPixelsSize);

}  // namespace

void CLayerManager::MakeThumbnail(BYTE* pixels, int n) const {
  if (pixels == nullptr) return;
  // Cleared first, so that each early return below leaves a black thumbnail and not old bytes.
  std::memset(pixels, 0, kThumbnailBytes);
  // -1 stands for the current layer; other values go through ReducedLayer.
  const CSurface* layer = n == -1 ? CurrentLayer() : ReducedLayer(n);
  if (layer == nullptr || layer->ColourBitmap() == nullptr) return;
  CSurface small;
  if (!small.Create32(kW, kH, 0)) return;
  // The layer's top-left screen area whatever the scroll offset; what lies
  // outside a smaller layer counts as black.
  const CSurface* source = layer;
  CSurface padded;
  const SIZE size = layer->GetSize();
  if (size.cx < kScreenWidth || size.cy < kScreenHeight) {
    if (!padded.Create32(kScreenWidth, kScreenHeight, 1)) return;
    padded.Clear(0, 0, 0);
    padded.Copy(POINT{0, 0}, *layer, RECT{0, 0, size.cx, size.cy});
    source = &padded;
  }
  small.StretchCopy(*source, 0, 0, kScreenWidth, kScreenHeight, 0, 0, kW, kH);
  BYTE* out = pixels;
  for (int y = 0; y < kH; ++y) {
    const BYTE* row = small.ColourBitmap()->Row(y);
    // Packs 4-byte pixels into 3 bytes. The output pointer runs on from row to row, so the rows
    // have no padding between them.
    for (int x = 0; x < kW; ++x, out += 3) std::memcpy(out, row + x * 4, 3);
  }
}

// The layer is touched only in the final copy, so a failed read or a failed surface leaves it as
// it was.
bool CLayerManager::DrawSaveThumbnail(int slot, int n, int x, int y) {
  CSurface* layer = ExactLayer(n);
  if (layer == nullptr) return false;
  std::array<BYTE, kThumbnailBytes> stored{};
  if (!g_systemSaveFile.ReadSlotThumbnail(slot, stored)) return false;
  CSurface small;
  if (!small.Create32(kW, kH, 0)) return false;
  small.Clear(0, 0, 0);  // the mask becomes fully transparent, and stays so
  const BYTE* in = stored.data();
  for (int row = 0; row < kH; ++row) {
    BYTE* out = small.ColourBitmap()->Row(row);
    // Only the three colour bytes are written; the fourth keeps what Clear left.
    for (int col = 0; col < kW; ++col, in += 3) std::memcpy(out + col * 4, in, 3);
  }
  layer->Copy(POINT{x, y}, small, RECT{0, 0, kW, kH});
  return true;
}

// Builds a picture at least as large as the screen and hands it to the caller, or null when the
// surface cannot be made. Without a scroll view the current layer is copied whole; with one, only
// the view's source rectangle is, moved by the scroll offset. A missing layer leaves black.
std::unique_ptr<CSurface> CLayerManager::CaptureScreen() const {
  const CSurface* layer = CurrentLayer();
  const SIZE size = layer != nullptr ? layer->GetSize() : SIZE{0, 0};
  const int width = std::max<int>(size.cx, kScreenWidth);
  const int height = std::max<int>(size.cy, kScreenHeight);
  auto capture = std::make_unique<CSurface>();
  if (!capture->Create32(width, height, 0)) return nullptr;
  capture->Clear(0, 0, 0);
  if (scrollViewActive == 0) {
    if (layer != nullptr) capture->Copy(POINT{0, 0}, *layer, RECT{0, 0, size.cx, size.cy});
  } else if (const CSurface* view = ExactLayer(scrollViewLayer)) {
    capture->Copy(POINT{scrollViewRect.left + scrollX, scrollViewRect.top + scrollY}, *view, scrollViewSourceRect);
  }
  // Drawn last, so that the windows lie over the layer.
  if (windowSet != nullptr) windowSet->DrawAll(capture.get(), POINT{0, 0}, RECT{0, 0, width, height});
  return capture;
}

// A block that is already large enough is kept at its size; a smaller one is replaced by zeros.
// With a null screen only the header is written, and the pixels keep what the block held.
bool MakeThumbnailDib(std::vector<BYTE>& block, int layer, const CLayerManager* screen) {
  if (block.size() < kThumbnailBlockSize) {
    try {
      block.assign(kThumbnailBlockSize, 0);
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  FillThumbnailHeader(block);
  if (screen != nullptr) screen->MakeThumbnail(block.data() + kThumbnailHeaderSize, layer);
  return true;
}
