// Fades and crossfades: whole pictures blended level by level through lookup
// tables, one checkerboard half per frame, each frame copied from a private
// work surface straight to the window.
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "data/LanguageTable.h"
#include "graphics/effects/EffectHost.h"
#include "graphics/effects/LevelFrames.h"
#include "graphics/effects/PictureBuffer.h"
#include "graphics/LayerManager.h"
#include "graphics/LayerWindowSet.h"
#include "platform/api/LastError.h"
#include "platform/api/MessageBox.h"
#include "platform/api/Raster.h"
#include "platform/api/ScopedBitmapDC.h"
#include "platform/api/WinApp.h"
#include "platform/api/Window.h"
#include "platform/api/WindowDC.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// A message of the language table with the last error code in it.
void ShowWithCode(const char* format) {
  // The error code is read while the text is built, before the message box can change it. The
  // format must take one int, and longer text is cut to 511 characters.
  char text[512];
  std::snprintf(text, sizeof text, format ? format : "%d", static_cast<int>(GetLastError()));
  AfxMessageBox(text, MB_ICONEXCLAMATION);
}

// The sequence reads these surfaces directly as four bytes per pixel over the full screen, hence
// both the depth and the size test.
bool IsScreenPicture(const CSurface* s) {
  return s != nullptr && s->BitsPerPixel() == 32 && s->GetSize().cx >= CLayerManager::kScreenWidth &&
         s->GetSize().cy >= CLayerManager::kScreenHeight;
}

}  // namespace

void CLayerManager::ComposeMessageWindows(CSurface& picture, const RECT& area) {
  if (windowSet != nullptr) windowSet->DrawAll(&picture, POINT{0, 0}, area);
}

// A layer of 0 or more fades in from the colour to that layer; a negative one fades the displayed
// layer out to the colour. The call returns when the fade is over.
void CLayerManager::FadeScreen(int durationMs, int layer, BYTE red, BYTE green, BYTE blue) {
  RunFade(durationMs, layer, red, green, blue, false);
}

// This too runs the whole fade on the calling thread; the flag changes the locking and how the end
// is reported, and starts no thread.
void CLayerManager::FadeScreenAsync(int durationMs, int layer, BYTE red, BYTE green, BYTE blue) {
  RunFade(durationMs, layer, red, green, blue, true);
}

// The threaded fade reads and writes the layers under the effect lock, which
// the window thread's paints hold too.
void CLayerManager::RunFade(int durationMs, int layer, BYTE red, BYTE green, BYTE blue, bool threaded) {
  if (threaded) {
    Guard guard(effectLock);
    effectRunning = 1;
  }
  // Each way out passes through here: the threaded fade lowers effectRunning, the other completes
  // the pending instruction so that the script can go on.
  auto finish = [&] {
    if (threaded) {
      Guard guard(effectLock);
      effectRunning = 0;
    } else {
      EffectHost().CompleteInstruction();
    }
  };
  const bool fadeIn = layer >= 0;
  CSurface* displayed = nullptr;
  CSurface* source = nullptr;
  RECT area{0, 0, kScreenWidth, kScreenHeight};
  {
    Guard guard(effectLock);
    displayed = CurrentLayer();
    source = fadeIn ? GetLayer(layer) : displayed;
    // The layer to fade in is read from its origin, the displayed one from where it is scrolled
    // to.
    if (!fadeIn) area = RECT{scrollX, scrollY, scrollX + kScreenWidth, scrollY + kScreenHeight};
  }
  // A fade needs its pictures; without them the script just goes on.
  if (displayed == nullptr || source == nullptr) return finish();
  std::unique_ptr<CSurface> work(new (std::nothrow) CSurface);
  if (!work) return finish();
  if (!work->Create32(kScreenWidth, kScreenHeight, 1)) {
    ShowWithCode(g_languageTable.workSurfaceNotCreatedWithCode);
    return finish();
  }
  CPictureBuffer picture;
  if (!picture.Allocate(kScreenWidth, kScreenHeight)) {
    ShowWithCode(g_languageTable.fadeRefusedWithCode);
    return finish();
  }
  work->Clear(0, 0, 0);
  {
    Guard guard(effectLock);
    work->Copy(POINT{0, 0}, *source, area);
  }
  // The picture is saved first, and then the work surface gets the look the fade starts from. A
  // frame redraws only one half, so the first frame still shows this content in the other half.
  picture.Capture(*work);
  if (fadeIn) work->Clear(red, green, blue);
  HWND window = GetScreenWindow();
  HDC dc = GetDC(window);
  {
    CScopedBitmapDC memoryDc(work->ColourBitmap());
    {
      // The work surface is published under the lock and withdrawn again before it is freed; the
      // pointer must not outlast it.
      Guard guard(effectLock);
      effectRect = kScreenRect;
      effectWorkSurface = work.get();
    }
    // A duration of zero or less skips the frames and goes straight to the final picture.
    if (durationMs > 0) {
      level_frames::Loop loop{static_cast<DWORD>(durationMs), true, {}};
      // After a confirmed quit the loop no longer pauses between frames, but it still runs on to
      // its normal end.
      if (threaded) loop.stopWaiting = [] { return EffectHost().IsQuitConfirmed(); };
      int half = 1;
      level_frames::Run(loop, half, [&](int raw, int h) {
        std::unique_ptr<CEffectFrameLock> frame(threaded ? nullptr : new CEffectFrameLock);
        // The raw level always rises, so a fade-out turns it round. At raw 51 the level is 204,
        // and a picture value of 200 fading to 0 shows as 200 * 204 / 255 = 160.
        const int level = fadeIn ? raw : 255 - raw;
        const level_frames::Table tables[3] = {level_frames::FadeTable(blue, level), level_frames::FadeTable(green, level),
                                               level_frames::FadeTable(red, level)};
        level_frames::FadeHalf(*work, picture, tables, h);
        BitBlt(dc, 0, 0, kScreenWidth, kScreenHeight, memoryDc, 0, 0, SRCCOPY);
      });
    }
    Guard guard(effectLock);
    effectWorkSurface = nullptr;
  }
  {
    Guard guard(effectLock);
    if (fadeIn) {
      // The last frame drew one half only, and a confirm press may have ended the loop early, so
      // the full picture is put back before it goes to the visible part of the displayed layer.
      picture.Restore(*work);
      displayed->Copy(POINT{scrollX, scrollY}, *work, kScreenRect);
    } else {
      displayed->FillRectRgb(area, red, green, blue);
    }
  }
  // A threaded fade leaves the window alone once the quit is confirmed.
  if (!threaded || !EffectHost().IsQuitConfirmed()) Redraw(kScreenRect);
  work.reset();
  ReleaseDC(window, dc);
  finish();
}

void CLayerManager::CrossfadeSurface(CSurface* source, int x, int y, int w, int h, int dstX, int dstY,
                                     int durationMs, int noSkip) {
  CSurface* target = EffectHost().GetBackgroundSnapshot();
  // Without a source, a snapshot to fade from, or a nonzero shown, the call does nothing.
  if (source == nullptr || target == nullptr || shown == 0) return;
  HWND window = GetScreenWindow();
  HDC dc = GetDC(window);
  auto finish = [&] {
    ReleaseDC(window, dc);
    effectRunning = 0;
  };
  // An empty rectangle has nothing to fade.
  if (!SetUpEffectGeometry(*target, *source, x, y, w, h, dstX, dstY)) return finish();
  auto work = std::make_unique<CSurface>();
  if (!work->Create32(effectWidth, effectHeight, 1)) {
    AfxMessageBox(g_languageTable.workSurfaceNotCreated, MB_OK);
    return finish();
  }
  CPictureBuffer newPicture, oldPicture;
  if (!newPicture.Allocate(effectWidth, effectHeight) || !oldPicture.Allocate(effectWidth, effectHeight)) {
    AfxMessageBox(g_languageTable.fadeRefusedForMemory, MB_OK);
    return finish();
  }
  work->Copy(POINT{0, 0}, *source, effectSourceRect);
  newPicture.Capture(*work);
  // The old picture is captured last on purpose: it stays in the work surface, where the first
  // frame needs it for the half not yet drawn.
  work->Copy(POINT{0, 0}, *target, EffectDestRect());
  oldPicture.Capture(*work);
  {
    CScopedBitmapDC memoryDc(work->ColourBitmap());
    effectWorkSurface = work.get();
    effectRect = EffectDestRect();
    int half = 1;
    // A nonzero noSkip makes the crossfade run its full time whatever is pressed.
    level_frames::Run(level_frames::Loop{static_cast<DWORD>(durationMs), noSkip == 0, {}}, half,
                      [&](int level, int hh) {
                        CEffectFrameLock frame;
                        level_frames::CrossfadeHalf(*work, oldPicture, newPicture, level_frames::NewWeights(level), hh);
                        BitBlt(dc, effectDestPoint.x, effectDestPoint.y, effectWidth, effectHeight, memoryDc, 0, 0,
                               SRCCOPY);
                      });
    effectWorkSurface = nullptr;
  }
  // The snapshot takes the exact source, since the work surface may hold two levels at once or an
  // unfinished blend.
  target->Copy(effectDestPoint, *source, effectSourceRect);
  Redraw(EffectDestRect());
  work.reset();
  finish();
}

void CLayerManager::CrossfadeSequence(CSurface** pictures, int* durationsMs, int count) {
  CSurface* target = EffectHost().GetBackgroundSnapshot();
  if (pictures == nullptr || durationsMs == nullptr || !IsScreenPicture(target) || count < 1) return;
  // All pictures are checked before anything is drawn, so an unusable one stops the sequence as a
  // whole.
  for (int i = 0; i < count; ++i)
    if (!IsScreenPicture(pictures[i])) return;
  HWND window = GetScreenWindow();
  HDC dc = GetDC(window);
  effectRunning = 1;
  auto work = std::make_unique<CSurface>();
  if (work->Create32(kScreenWidth, kScreenHeight, 1)) {
    CScopedBitmapDC memoryDc(work->ColourBitmap());
    // The halves alternate on across the steps.
    int half = 1;
    for (int i = 0; i < count; ++i) {
      // Each step starts from the picture the step before led to, the first from the snapshot. A
      // confirm press ends only the running step, and the next one still follows.
      const CSurface& from = i == 0 ? *target : *pictures[i - 1];
      const CSurface& to = *pictures[i];
      level_frames::Run(level_frames::Loop{static_cast<DWORD>(durationsMs[i]), true, {}}, half, [&](int level, int h) {
        CEffectFrameLock frame;
        level_frames::CrossfadeHalf(*work, from, to, level_frames::NewWeights(level), h);
        BitBlt(dc, 0, 0, kScreenWidth, kScreenHeight, memoryDc, 0, 0, SRCCOPY);
      });
    }
    // Only the last picture is kept in the snapshot; the steps between were seen on the window
    // alone.
    target->Copy(POINT{0, 0}, *pictures[count - 1], kScreenRect);
    Redraw(kScreenRect);
  }
  work.reset();
  ReleaseDC(window, dc);
  effectRunning = 0;
}
