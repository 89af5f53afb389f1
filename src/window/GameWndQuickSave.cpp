// Quick save and quick load over the save slots 50 to 59, and the thumbnails
// of the system screens' strip read from the save records.
#include <array>
#include <cstring>
#include <tuple>

#include "graphics/Surface.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/Clock.h"
#include "save/SaveRecord.h"
#include "save/SystemSaveFile.h"
#include "window/GameWnd.h"

namespace {

constexpr int kFirstQuickSlot = 50;
constexpr int kLastQuickSlot = 59;
constexpr DWORD kSaveSettleMs = 40;

// Date, then time of day, then milliseconds, each compared unsigned.
std::tuple<DWORD, DWORD, WORD> TimeKey(const SYSTEMTIME& t) {
  const DWORD date = (static_cast<DWORD>(t.wYear) * 256u + t.wMonth) * 256u + t.wDay;
  const DWORD clock = (static_cast<DWORD>(t.wHour) * 256u + t.wMinute) * 256u + t.wSecond;
  return {date, clock, t.wMilliseconds};
}

CGameWnd* WindowOf(void* context) { return static_cast<CGameWnd*>(context); }

}  // namespace

// Saving takes the first empty quick slot, else the one saved longest ago;
// loading the one saved last. Equal times keep the lower slot.
int CGameWnd::FindQuickSlot(bool forSaving) const {
  if (forSaving) {
    for (int slot = kFirstQuickSlot; slot <= kLastQuickSlot; ++slot)
      if (!g_systemSaveFile.SlotHasData(slot)) return slot;
  }
  int found = -1;
  std::tuple<DWORD, DWORD, WORD> foundKey{};
  for (int slot = kFirstQuickSlot; slot <= kLastQuickSlot; ++slot) {
    SYSTEMTIME time;
    if (!g_systemSaveFile.ReadSlotTime(slot, time)) continue;
    const auto key = TimeKey(time);
    if (found < 0 || (forSaving ? key < foundKey : key > foundKey)) {
      found = slot;
      foundKey = key;
    }
  }
  return found;
}

bool CGameWnd::AnyQuickSlotUsed() const {
  for (int slot = kFirstQuickSlot; slot <= kLastQuickSlot; ++slot)
    if (g_systemSaveFile.SlotHasData(slot)) return true;
  return false;
}

void CGameWnd::QuickSave() {
  const int slot = FindQuickSlot(true);
  if (slot < 0 || !interpreter) return;
  // A failed save has shown its box; there is no new picture to show.
  if (!interpreter->SaveGame(slot)) return;
  RefreshThumbnail(slot);
  Sleep(kSaveSettleMs);
}

void CGameWnd::QuickLoad() {
  const int slot = FindQuickSlot(false);
  if (slot < 0 || !interpreter) return;
  interpreter->LoadGameAndRefresh(slot);
  NotifyGameLoaded();
}

bool QuickKeysConfirm() { return g_systemSaveFile.GetSetting(CSystemSaveFile::quickKeys) == 0; }

int QuickSaveConfirmCallback(int answer, void* context) {
  CGameWnd* wnd = WindowOf(context);
  if (wnd && answer == 1) wnd->QuickSave();
  return 1;
}

int QuickLoadConfirmCallback(int answer, void* context) {
  CGameWnd* wnd = WindowOf(context);
  if (wnd && answer == 1) {
    wnd->quickLoadEnabled = 0;
    wnd->quickSaveEnabled = 0;
    wnd->QuickLoad();
  } else if (CScenarioInterpreter* interpreter = wnd ? wnd->GetInterpreter() : nullptr) {
    // The click that answered must not also end a click wait.
    interpreter->SetButtonUpLatch();
  }
  return 1;
}

// ---- Thumbnails ------------------------------------------------------------------

namespace {

// One slot's 110 x 82 pixels of blue, green, red into its rows of the strip as
// 32-bit pixels.
bool CopyThumbnailToStrip(int slot, CSurface& strip, std::array<BYTE, kThumbnailPixelsSize>& pixels) {
  const SIZE size = strip.GetSize();
  const int firstRow = kThumbnailHeight * slot;
  if (strip.BitsPerPixel() != 32 || size.cx < kThumbnailWidth || size.cy < firstRow + kThumbnailHeight) return false;
  if (!g_systemSaveFile.ReadSlotThumbnail(slot, pixels)) return false;
  for (int row = 0; row < kThumbnailHeight; ++row) {
    BYTE* out = strip.Pixels() + static_cast<std::ptrdiff_t>(firstRow + row) * strip.Stride();
    const BYTE* in = pixels.data() + static_cast<std::size_t>(row) * kThumbnailWidth * 3;
    for (int x = 0; x < kThumbnailWidth; ++x, in += 3, out += 4) {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
      out[3] = 0;
    }
  }
  return true;
}

}  // namespace

bool CGameWnd::RefreshThumbnail(int slot) {
  CSurface* strip = GetThumbnailStrip();
  if (!strip || slot < 0 || slot >= CSystemSaveFile::kSlotCount) return false;
  std::array<BYTE, kThumbnailPixelsSize> pixels{};
  return CopyThumbnailToStrip(slot, *strip, pixels);
}

// Slots without a record keep their rows as they are.
bool CGameWnd::LoadAllThumbnails() {
  CSurface* strip = GetThumbnailStrip();
  if (!strip) return false;
  std::array<BYTE, kThumbnailPixelsSize> pixels{};
  for (int slot = 0; slot < CSystemSaveFile::kSlotCount; ++slot) {
    if (g_systemSaveFile.SlotHasData(slot)) CopyThumbnailToStrip(slot, *strip, pixels);
  }
  return true;
}
