// The panel's layer slots and the kinds of picture they hold, the hit mask,
// the blits between slots, parts-sheet records, text and the timed crossfade.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/LanguageTable.h"
#include "graphics/GraphicsArchiveSet.h"
#include "graphics/Surface.h"
#include "platform/api/MessageBox.h"
#include "save/SystemSaveFile.h"
#include "ui/panel/PanelHost.h"
#include "ui/panel/UiPanel.h"

namespace {

// Keeps pictures in numbered slots and draws between them. A slot is filled by binding, attaching,
// creating or loading, and its kind decides whether emptying it deletes the surface. Blits look
// both slots up through SlotSurface, fail when one is empty, and mark a dirty rectangle only when
// the target is a screen layer; showing it is left to Present. Parts-sheet records feed the same
// blits, while text and the crossfade go through the panel host.
bool HasAlphaPlane(const CSurface& surface) { return surface.Alpha() != nullptr; }

RECT RectOfSize(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }

// Mode 0 of the blits: colour (and mask), with the alpha plane when both carry one.
void CopyRect(CSurface& to, POINT dst, const CSurface& from, RECT srcRect) {
  // The alpha copy needs a plane on both sides; with one missing the plain copy is used.
  if (HasAlphaPlane(to) && HasAlphaPlane(from)) {
    to.CopyWithAlpha(dst, from, srcRect);
  } else {
    to.Copy(dst, from, srcRect);
  }
}

// The picture that a layer kind names, or null when its owner has none.
CSurface* SharedSurfaceOfKind(int kind) {
  CPanelHost& host = PanelHost();
  switch (kind) {
    case CUiPanel::kKindSnapshot: return host.GetBackgroundSnapshot();
    case CUiPanel::kKindThumbnails: return host.GetThumbnailStrip();
    case CUiPanel::kKindMessageFrame: return host.GetMessageWindowFrame();
    // Layer kinds wrap after 128: kKindFirstLayer + 130 names layer 2.
    default: return host.GetLayerSurface((kind - CUiPanel::kKindFirstLayer) % 128);
  }
}

}  // namespace

// Bad and empty slots both give null, so callers need this one check.
CSurface* CUiPanel::SlotSurface(int slot) const { return IsSlotIndex(slot) ? layers[slot].surface : nullptr; }

CSurface* CUiPanel::GetLayer(int slot) const { return SlotSurface(slot); }

// A bad slot answers kKindOwned, the same as an empty one.
int CUiPanel::GetLayerKind(int slot) const { return IsSlotIndex(slot) ? layers[slot].kind : kKindOwned; }

// Only the panel's own surfaces and its captures are deleted; the shared
// pictures are merely forgotten.
void CUiPanel::EmptySlot(LayerSlot& slot) {
  if (OwnsKind(slot.kind)) delete slot.surface;
  slot.surface = nullptr;
  slot.kind = kKindOwned;
}

void CUiPanel::SetSlot(int slot, CSurface* surface, int kind) {
  // The old surface is not freed here; callers run EmptySlot first. A null surface resets the
  // kind, so an empty slot does not pass for a bound one.
  layers[slot].surface = surface;
  layers[slot].kind = surface ? kind : kKindOwned;
}

bool CUiPanel::BindLayer(int slot, int kind) {
  if (!IsSlotIndex(slot) || kind < kKindSnapshot || kind > kKindLastLayer) return false;
  // The old picture goes first, so the slot ends up empty when the host has no picture of this
  // kind.
  EmptySlot(layers[slot]);
  // A capture belongs to the caller, so it is released into the slot, which takes over its
  // deletion. The other kinds are borrowed pointers.
  CSurface* surface =
      kind == kKindCapture ? PanelHost().CaptureGameView().release() : SharedSurfaceOfKind(kind);
  SetSlot(slot, surface, kind);
  return surface != nullptr;
}

bool CUiPanel::AttachLayer(int slot, CSurface* surface) {
  if (!IsSlotIndex(slot) || !surface) return false;
  // The slot is emptied before the new pointer is stored, so surface must not be one that this
  // slot owns.
  EmptySlot(layers[slot]);
  SetSlot(slot, surface, kKindAttached);
  return true;
}

bool CUiPanel::CreateLayer(int slot, int width, int height) {
  if (!IsSlotIndex(slot)) return false;
  // Happens before the size check: a width or height of 0 fails but still empties the slot.
  EmptySlot(layers[slot]);
  if (width <= 0 || height <= 0) return false;
  auto surface = std::make_unique<CSurface>();
  // The surface stays in its unique_ptr until both planes exist, so a failure in either frees it.
  if (!surface->Create32(width, height, 1) || !surface->AllocAlpha(width, height, 1)) return false;
  surface->Clear(0, 0, 0);
  SetSlot(slot, surface.release(), kKindOwned);
  return true;
}

bool CUiPanel::LoadLayer(int slot, const char* name) {
  if (!IsSlotIndex(slot) || !name) return false;
  // A failed load therefore leaves the slot empty rather than showing the old picture.
  EmptySlot(layers[slot]);
  CGraphicsArchiveSet* images = PanelHost().GetGraphicsArchives();
  std::unique_ptr<CSurface> surface = images ? images->LoadImageByName(name, true) : nullptr;
  if (!surface) {
    // Without a message in the language table the box shows the bare image name.
    const char* format = g_languageTable.imageLoadFailed ? g_languageTable.imageLoadFailed : "%s";
    // Room for the format, the name and the closing zero. With "%s" and a name of 5 letters that
    // is 8 bytes for the 6 needed.
    std::vector<char> text(std::strlen(format) + std::strlen(name) + 1);
    std::snprintf(text.data(), text.size(), format, name);
    PanelHost().ShowMessageBox(text.data(), MB_OK);
    return false;
  }
  SetSlot(slot, surface.release(), kKindOwned);
  return true;
}

bool CUiPanel::ReleaseLayer(int slot) {
  // An empty slot reports false, as does a bad one.
  if (!SlotSurface(slot)) return false;
  EmptySlot(layers[slot]);
  return true;
}

bool CUiPanel::IsScreenLayer(int slot) const {
  // Drawing on these two kinds has to be marked dirty; other slots are work surfaces.
  return SlotSurface(slot) && (layers[slot].kind == kKindSnapshot || layers[slot].kind == kKindMessageFrame);
}

std::unique_ptr<BYTE[]> CUiPanel::ReadHitMask(const char* name) {
  CGraphicsArchiveSet* images = PanelHost().GetGraphicsArchives();
  if (!images || !name) return nullptr;
  std::unique_ptr<CSurface> image = images->Load8BitImageByName(name);
  // Mask bytes are used directly as item ids, so only an image of 8 bits per pixel will do.
  if (!image || image->BitsPerPixel() != 8 || !image->Pixels()) return nullptr;
  auto mask = std::make_unique<BYTE[]>(kHitMaskSize);
  const SIZE size = image->GetSize();
  // A larger image is cut to the screen, which keeps the row copies inside the mask.
  const int columns = std::clamp<int>(size.cx, 0, kScreenWidth);
  const int rows = std::clamp<int>(size.cy, 0, kScreenHeight);
  for (int y = 0; y < rows; ++y) {
    // Source rows are Stride() bytes apart and mask rows kScreenWidth, so row padding is left out.
    std::memcpy(&mask[static_cast<std::size_t>(y) * kScreenWidth],
                image->Pixels() + static_cast<std::size_t>(y) * image->Stride(), static_cast<std::size_t>(columns));
  }
  return mask;
}

bool CUiPanel::LoadHitMask(const char* name) {
  // A failed load also drops the previous mask, and HitTest then goes by the item rectangles
  // alone.
  hitMask = ReadHitMask(name);
  return hitMask != nullptr;
}

void CUiPanel::ClearHitMask() {
  if (!hitMask) hitMask = std::make_unique<BYTE[]>(kHitMaskSize);
  // A mask full of kNoItem sends each hit test on to the item rectangles.
  std::memset(hitMask.get(), kNoItem, kHitMaskSize);
}

bool CUiPanel::Blit(int mode, int srcSlot, int srcX, int srcY, int width, int height, int dstSlot, int dstX,
                    int dstY) {
  CSurface* from = SlotSurface(srcSlot);
  CSurface* to = SlotSurface(dstSlot);
  if (!from || !to) return false;
  const RECT srcRect = RectOfSize(srcX, srcY, width, height);
  const POINT dst{dstX, dstY};
  // Mode 0 takes alpha along when both sides have it; mode 1 leaves out transparent pixels.
  // Blending has its own method because it needs a level.
  if (mode == 0) {
    CopyRect(*to, dst, *from, srcRect);
  } else if (mode == 1) {
    // A source that carries a 1-bit mask brings its mask along.
    if (from->NoMask()) {
      to->TransCopy(dst, *from, srcRect);
    } else {
      to->Copy(dst, *from, srcRect);
    }
  } else {
    return false;
  }
  // The rectangle is the requested one: 30 by 40 at (10, 20) marks (10, 20) to (40, 60).
  if (IsScreenLayer(dstSlot)) AddDirtyRect(dstX, dstY, dstX + width, dstY + height);
  return true;
}

bool CUiPanel::BlitBlend(int mode, int srcSlot, int srcX, int srcY, int width, int height, int dstSlot, int dstX,
                         int dstY, int level) {
  CSurface* from = SlotSurface(srcSlot);
  CSurface* to = SlotSurface(dstSlot);
  // Blend is the only mode accepted, so a record of mode 0 or 1 cannot be blended by mistake.
  if (mode != 2 || !from || !to) return false;
  to->BlendCopy(POINT{dstX, dstY}, *from, RectOfSize(srcX, srcY, width, height), level);
  if (IsScreenLayer(dstSlot)) AddDirtyRect(dstX, dstY, dstX + width, dstY + height);
  return true;
}

bool CUiPanel::BlitRecord(int dstSlot, const PanelBlitRecord* record) {
  if (!record) return false;
  return Blit(record->mode, record->srcSlot, record->srcX, record->srcY, record->width, record->height, dstSlot,
              record->dstX, record->dstY);
}

bool CUiPanel::BlitRecordAt(const PanelBlitRecord* record, int dstSlot, int x, int y) {
  if (!record) return false;
  // The record's own destination is ignored in favour of x and y; the rest is used as it stands.
  return Blit(record->mode, record->srcSlot, record->srcX, record->srcY, record->width, record->height, dstSlot, x,
              y);
}

bool CUiPanel::BlitFromPoint(int mode, int srcSlot, POINT src, POINT size, int dstSlot, int x, int y) {
  return Blit(mode, srcSlot, src.x, src.y, size.x, size.y, dstSlot, x, y);
}

bool CUiPanel::BlitPart(int dstSlot, int mode, int sheetSlot, int part) {
  PanelBlitRecord record;
  // The part lands where its sheet places it, since the record takes its destination from the
  // parts table.
  if (!MakePartRecord(&record, mode, sheetSlot, part)) return false;
  return BlitRecord(dstSlot, &record);
}

bool CUiPanel::StretchBlit(int srcSlot, int srcX, int srcY, int srcWidth, int srcHeight, int dstSlot, int dstX,
                           int dstY, int dstWidth, int dstHeight) {
  CSurface* from = SlotSurface(srcSlot);
  CSurface* to = SlotSurface(dstSlot);
  if (!from || !to || srcWidth <= 0 || srcHeight <= 0) return false;
  CSurface scaled;
  // The work surface has the source's size, not the destination's. A 100 by 50 source shrunk to 60
  // by 25 fills only its upper left corner, and just that corner is copied on.
  if (!scaled.Create32(srcWidth, srcHeight, 1)) return false;
  // Scaling straight from the source into the work surface gives what a copy
  // scaled in place gives: the picture cut to the source's size.
  scaled.StretchCopy(*from, srcX, srcY, srcX + srcWidth, srcY + srcHeight, 0, 0, dstWidth, dstHeight);
  to->Copy(POINT{dstX, dstY}, scaled, RectOfSize(0, 0, dstWidth, dstHeight));
  return true;
}

bool CUiPanel::BlitToScreen(POINT dst, const CSurface* surface, RECT srcRect, int mode, bool present) {
  // Draws on the host's snapshot directly, whether or not a slot is bound to it.
  CSurface* snapshot = PanelHost().GetBackgroundSnapshot();
  if (!surface || !snapshot) return false;
  if (mode == 0) {
    CopyRect(*snapshot, dst, *surface, srcRect);
  } else if (mode == 1) {
    snapshot->TransCopy(dst, *surface, srcRect);
  }
  AddDirtyRect(dst.x, dst.y, dst.x + (srcRect.right - srcRect.left), dst.y + (srcRect.bottom - srcRect.top));
  // A caller drawing several pictures passes false and presents once at the end.
  if (present) Present();
  return true;
}

void CUiPanel::MakeBlitRecord(PanelBlitRecord* record, int mode, int srcSlot, int srcX, int srcY, int width,
                              int height, int dstX, int dstY) {
  if (!record) return;
  *record = PanelBlitRecord{mode, dstX, dstY, srcX, srcY, width, height, srcSlot};
}

void CUiPanel::MakeBlitRecordPt(PanelBlitRecord* record, int mode, int srcSlot, int srcX, int srcY, POINT size,
                                POINT dst) {
  MakeBlitRecord(record, mode, srcSlot, srcX, srcY, size.x, size.y, dst.x, dst.y);
}

// The part number comes from image files: a part beyond the sheet's table
// gives a record of no slot, which no blit accepts.
bool CUiPanel::GetPartRecord(PanelBlitRecord* record, int sheetSlot, int part) const {
  if (!record) return false;
  *record = PanelBlitRecord{0, 0, 0, 0, 0, 0, 0, -1};
  // Slot 0 is not accepted as a parts sheet.
  const CSurface* sheet = sheetSlot >= 1 ? SlotSurface(sheetSlot) : nullptr;
  // The count is also held to kMaxParts, the size of the table, so a larger count cannot lead past
  // its end.
  if (!sheet || part < 0 || part >= std::min(sheet->partsCount, CSurface::kMaxParts)) return false;
  const PartsRecord& p = sheet->parts[part];
  *record = PanelBlitRecord{0, p.dstX, p.dstY, p.srcX, p.srcY, p.width, p.height, sheetSlot};
  return true;
}

bool CUiPanel::MakePartRecord(PanelBlitRecord* record, int mode, int sheetSlot, int part) const {
  if (!GetPartRecord(record, sheetSlot, part)) return false;
  record->mode = mode;
  return true;
}

bool CUiPanel::DrawText(int slot, int x, int y, const char* text, BYTE bold, int size, DWORD colour, int spacing) {
  CSurface* surface = SlotSurface(slot);
  if (!surface) return false;
  RECT drawn{};
  if (!PanelHost().DrawString(surface, x, y, text, spacing, &drawn, size, colour, bold)) return false;
  // The host reports the area it really drew, which the caller could not know beforehand.
  WidenDirtyRect(drawn);
  return true;
}

int CUiPanel::MeasureText(int slot, const char* text, int size, int spacing, BYTE bold) const {
  CSurface* surface = SlotSurface(slot);
  return surface ? PanelHost().MeasureString(surface, text, size, spacing, bold) : 0;
}

bool CUiPanel::Transition(int srcSlot, int srcX, int srcY, int width, int height, int dstX, int dstY,
                          int durationMs, int noSkip) {
  CSurface* source = SlotSurface(srcSlot);
  if (!source) return false;
  const int speed = g_systemSaveFile.GetSetting(CSystemSaveFile::effectSpeed);
  // Effect speed shortens the fade: speed 30 turns 500 ms into 350, and speed 100 leaves 0. The
  // product is 64 bits wide, so a long duration does not overflow.
  const int scaled = static_cast<int>((100LL - speed) * durationMs / 100);
  // A negative duration (an effect speed above 100) counts as none.
  if (scaled <= 0) {
    // With no time to fade, the picture is copied to slot 0 and shown at once.
    Blit(0, srcSlot, srcX, srcY, width, height, 0, dstX, dstY);
    Present();
    return true;
  }
  PanelHost().CrossfadeSurface(source, srcX, srcY, width, height, dstX, dstY, scaled, noSkip);
  return true;
}
