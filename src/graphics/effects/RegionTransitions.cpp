// The region transitions: blinds, sliding strips, the centre split and the
// stepped strips reveal the source through clip regions built of strips; the
// crossfade blends the whole rectangle level by level.
#include <algorithm>
#include <memory>
#include <vector>

#include "data/LanguageTable.h"
#include "graphics/effects/EffectClock.h"
#include "graphics/effects/EffectHost.h"
#include "graphics/effects/LevelFrames.h"
#include "graphics/effects/PictureBuffer.h"
#include "graphics/LayerManager.h"
#include "platform/api/MessageBox.h"
#include "platform/api/Raster.h"
#include "platform/api/ScopedBitmapDC.h"
#include "platform/api/WinApp.h"
#include "platform/api/Window.h"

using effect_clock::Deadline;
using effect_clock::WaitUntil;

namespace {

// Parameters the scripts give as counts: below 1 they count as 1.
int AtLeastOne(int value) { return value < 1 ? 1 : value; }

// Rounds up for a of 0 or more and b above 0: 10 over 4 gives 3.
int CeilDiv(int a, int b) { return a / b + (a % b != 0 ? 1 : 0); }

}  // namespace

// Clips the strip [a, b) to the rectangle and adds it to the region in layer coordinates. The
// first strip of a frame replaces what the region held and later ones join it. An empty strip
// changes neither region nor first, so a frame without strips leaves the previous shape in place.
void CLayerManager::AddAxisStrip(HRGN region, bool& first, bool rows, int a, int b) const {
  const int length = rows ? effectHeight : effectWidth;
  a = std::max(a, 0);
  b = std::min(b, length);
  if (a >= b) return;
  const RECT strip = rows ? RECT{effectDestPoint.x, effectDestPoint.y + a, effectDestPoint.x + effectWidth,
                                 effectDestPoint.y + b}
                          : RECT{effectDestPoint.x + a, effectDestPoint.y, effectDestPoint.x + b,
                                 effectDestPoint.y + effectHeight};
  CGdiRegion part(strip);
  CombineRgn(region, first ? &part : region, &part, first ? RGN_COPY : RGN_OR);
  first = false;
}

// Only the pixels inside the region change, on the displayed layer and then
// on the screen.
void CLayerManager::RevealRegion(HDC dc, HDC memoryDc, HRGN region) {
  CEffectFrameLock frame;
  SelectClipRgn(memoryDc, region);
  GetLayer(effectSourceLayer)->BltToDC(memoryDc, effectSourceRect, effectDestPoint);
  CGdiRegion onScreen;
  // The caller's region is in layer coordinates, so a copy is moved by the scroll position to clip
  // the window.
  CombineRgn(&onScreen, region, nullptr, RGN_COPY);
  OffsetRgn(&onScreen, -scrollX, -scrollY);
  SelectClipRgn(dc, &onScreen);
  PresentEffectRect(dc, EffectDestRect());
  // The window's clip is lifted again so that later drawing through dc is not confined to the
  // strips.
  SelectClipRgn(dc, nullptr);
}

void CLayerManager::EffectBlinds(HDC dc, int D, int period, int step, BYTE flag) {
  const bool rows = flag != 0;
  const int length = rows ? effectHeight : effectWidth;
  const int P = AtLeastOne(period);
  // A step wider than the period counts as 1, not as the whole period.
  const int S = P < AtLeastOne(step) ? 1 : AtLeastOne(step);
  const int steps = CeilDiv(P, S);
  const int stepTime = D / steps;
  CScopedBitmapDC memoryDc(CurrentLayer()->ColourBitmap());
  CGdiRegion region;
  const DWORD t0 = effect_clock::Now();
  for (int k = 0; k < steps; ++k) {
    bool first = true;
    // Pass k uncovers the k-th slice of every period, only the new pixels each time. With P 10 and
    // S 4 there are three passes, showing 0 to 4, 4 to 8 and 8 to 10; the last slice is cut so
    // that it does not run into the next period.
    for (int x = k * S; x < length; x += P) {
      int len = S;
      if (x + S > length) {
        len = length - x;
      } else if ((k + 1) * S > P) {
        len = P - k * S;
      }
      AddAxisStrip(&region, first, rows, x, x + len);
    }
    RevealRegion(dc, memoryDc, &region);
    // The deadline is worked out from the start time and the pass number, so a slow pass does not
    // push back those after it.
    WaitUntil(Deadline(t0, k + 1, stepTime, 1));
  }
  CopyEffectRect(RECT{0, 0, effectWidth, effectHeight});
}

void CLayerManager::EffectSlidingStrips(HDC dc, int D, int period, int step, BYTE flag) {
  const bool rows = flag != 0;
  const int length = rows ? effectHeight : effectWidth;
  const int P = AtLeastOne(period);
  const int S = AtLeastOne(step) > P ? 1 : AtLeastOne(step);
  const int n = CeilDiv(P, S);
  const int periods = CeilDiv(std::max(length, 0), P);
  // Two strips are drawn per step, so half the slices of a period, rounded up, are enough passes.
  const int passes = n / 2 + (n % 2 != 0 ? 1 : 0);
  // An empty rectangle has no periods: no step to time.
  if (periods * passes > 0) {
    const DWORD stepTime = static_cast<DWORD>(D / (periods * passes));
    CScopedBitmapDC memoryDc(CurrentLayer()->ColourBitmap());
    CGdiRegion region;
    DWORD t = effect_clock::Now();
    for (int j = 0; j < passes; ++j) {
      const int o = j * S;
      // One strip walks forward from the start and the other backward from the end, a period at a
      // time. With P 8 and S 2, the forward strip covers offsets 0 and 2 of each period in its two
      // passes, the backward one 6 and 4.
      int a = o;
      int b = periods * P - o - S;
      for (int m = 0; m < periods; ++m, a += P, b -= P) {
        bool first = true;
        AddAxisStrip(&region, first, rows, a, a + S);
        AddAxisStrip(&region, first, rows, b, b + S);
        // Both strips can fall outside the rectangle; without clearing, the region of the step
        // before would be drawn again.
        if (first) region.Clear();
        RevealRegion(dc, memoryDc, &region);
        t += stepTime;
        WaitUntil(t);
      }
    }
  }
  CopyEffectRect(RECT{0, 0, effectWidth, effectHeight});
}

void CLayerManager::EffectCentreSplit(HDC dc, int D, int mode) {
  const bool rows = mode >= 2;
  const bool closing = mode % 2 != 0;
  const DWORD length = static_cast<DWORD>(std::max(rows ? effectHeight : effectWidth, 0));
  // Rounded up so that an odd length leaves no gap: for 7 each side covers 4, and the middle line
  // is drawn from both.
  const DWORD half = (length + 1) / 2;
  const DWORD duration = D == 0 ? 1u : static_cast<DWORD>(D);
  const DWORD t0 = effect_clock::Now();
  DWORD pos = 0;
  while (pos < half) {
    const DWORD next = effect_clock::NextWipePosition(pos, half, t0, duration);
    // The clock has not yet reached a new position, so ask again without drawing.
    if (next <= pos) continue;
    const int p = static_cast<int>(pos), q = static_cast<int>(next), L = static_cast<int>(length),
              h = static_cast<int>(half);
    // Closing works inward from the edges, opening outward from the middle. For length 7, moving
    // from 0 to 2, closing draws 0 to 2 and 5 to 7, opening 3 to 5 and 2 to 4.
    const int parts[2][2] = {{closing ? p : L - h + p, closing ? q : L - h + q},
                             {closing ? L - q : h - q, closing ? L - p : h - p}};
    // One hold covers both parts, so another thread's frame update cannot come between the two
    // sides.
    CEffectFrameLock frame;
    for (const auto& part : parts) {
      const RECT r = rows ? RECT{0, part[0], effectWidth, part[1]} : RECT{part[0], 0, part[1], effectHeight};
      CopyEffectRect(r);
      PresentEffectRect(dc, RECT{effectDestPoint.x + r.left, effectDestPoint.y + r.top, effectDestPoint.x + r.right,
                                 effectDestPoint.y + r.bottom});
    }
    pos = next;
  }
  RedrawEffectRect();
}

namespace {

// Where a stepped strip of length len at position p lies on the axis, or
// false for a direction that gives none.
bool SteppedInterval(int dir, bool rows, int length, int p, int len, int& a, int& b) {
  // Directions 0 and 1 measure from the near end, 2 and 3 from the far end, and each pair differs
  // in which edge stays fixed. For p 10 and len 4, direction 0 gives 10 to 14 and direction 1
  // gives 6 to 10. Rows swap the meaning of 2 and 3. A negative direction gives no strip.
  switch (dir) {
    case 0: a = p; b = p + len; return true;
    case 1: a = p - len; b = p; return true;
    case 2:
      if (rows) {
        a = length - p;
        b = length - p + len;
      } else {
        a = length - p - len;
        b = length - p;
      }
      return true;
    case 3:
      if (rows) {
        a = length - p - len;
        b = length - p;
      } else {
        a = length - p;
        b = length - p + len;
      }
      return true;
    default: return false;
  }
}

}  // namespace

void CLayerManager::EffectSteppedStrips(HDC dc, int D, int stripWidth, int growStep, int direction, int delay,
                                        BYTE flag) {
  const bool rows = flag != 0;
  const int length = rows ? effectHeight : effectWidth;
  const int E = AtLeastOne(stripWidth);
  const int grow = AtLeastOne(growStep);
  const int startDelay = std::max(delay, 0);
  const bool timed = startDelay > 0;
  const int dir = direction % 4;
  // Frame mode draws directions 1 and 3 as 0 and 2.
  const int shownDir = !timed && dir >= 0 ? dir & 2 : dir;
  const int strips = CeilDiv(std::max(length, 0), E);
  const unsigned long long duration = static_cast<unsigned long long>(std::max(D, 0));
  CScopedBitmapDC memoryDc(CurrentLayer()->ColourBitmap());
  CGdiRegion region;
  int k = 0;
  const DWORD t0 = effect_clock::Now();
  for (long long f = 0;; ++f) {
    const unsigned long long elapsed = effect_clock::Spin() - t0;
    bool pending = false;
    bool first = true;
    // The loop includes i equal to strips because a strip growing back from its position covers
    // the span before it, so the last span belongs to that index. Surplus strips are clipped away.
    for (int i = k; i <= strips; ++i) {
      int len = 0;
      if (timed) {
        // Strip i starts i delays after the first. The product is taken in 64 bits so that many
        // strips with a long delay cannot overflow.
        const unsigned long long s = static_cast<unsigned long long>(i) * startDelay;
        if (elapsed < s) {
          pending = true;
          continue;
        }
        if (elapsed < s + duration) {
          // Progress is a whole percentage of the strip width. With delay 50, duration 200 and
          // width 20, strip 1 at 150 ms is 50 percent done and 10 pixels long. The duration cannot
          // be 0 in this branch.
          len = static_cast<int>((elapsed * 100 - s * 100) / duration * E / 100);
          pending = true;
        } else {
          len = E;
          // Strips finish in index order, so k can move past each finished one; it is drawn at
          // full width this once and then left out of later frames.
          if (i == k) ++k;
        }
      } else if (elapsed < duration) {
        len = grow;
        pending = true;
      } else {
        // f counts frames from the start of the effect. With width 20 and grow 6, frame 3 gives 18
        // pixels, and from frame 4 on no strip is pending and the loop ends.
        if (f > E / grow) continue;
        len = static_cast<int>(f * grow);
        pending = true;
      }
      int a = 0, b = 0;
      if (SteppedInterval(shownDir, rows, length, i * E, len, a, b)) AddAxisStrip(&region, first, rows, a, b);
    }
    RevealRegion(dc, memoryDc, &region);
    if (!pending) break;
  }
  // Whatever the strips left uncovered is filled in on the layer here.
  CopyEffectRect(RECT{0, 0, effectWidth, effectHeight});
}

void CLayerManager::EffectCrossfade(HDC dc, int D) {
  // An empty rectangle has nothing to fade.
  if (effectWidth <= 0 || effectHeight <= 0) return;
  CSurface* source = GetLayer(effectSourceLayer);
  CSurface* displayed = CurrentLayer();
  auto work = std::make_unique<CSurface>();
  if (!work->Create32(effectWidth, effectHeight, 1)) {
    AfxMessageBox(g_languageTable.workSurfaceNotCreated, MB_OK);
    return;
  }
  CPictureBuffer newPicture, oldPicture;
  if (!newPicture.Allocate(effectWidth, effectHeight) || !oldPicture.Allocate(effectWidth, effectHeight)) {
    AfxMessageBox(g_languageTable.fadeRefusedForMemory, MB_OK);
    return;
  }
  work->Copy(POINT{0, 0}, *source, effectSourceRect);
  // The frames go straight to the window, over anything shown there, so the message windows are
  // drawn into both pictures to stay visible during the fade.
  ComposeMessageWindows(*work, effectSourceRect);
  newPicture.Capture(*work);
  // Captured second so that the work surface still holds the old picture when the first frame
  // redraws only half of it.
  work->Copy(POINT{0, 0}, *displayed, EffectDestRect());
  ComposeMessageWindows(*work, EffectDestRect());
  oldPicture.Capture(*work);
  const RECT onWindow = EffectWindowRect();
  {
    CScopedBitmapDC memoryDc(work->ColourBitmap());
    effectRect = onWindow;
    effectWorkSurface = work.get();
    int half = 1;
    level_frames::Run(level_frames::Loop{static_cast<DWORD>(D), true, {}}, half, [&](int level, int h) {
      CEffectFrameLock frame;
      level_frames::CrossfadeHalf(*work, oldPicture, newPicture, level_frames::NewWeights(level), h);
      BitBlt(dc, onWindow.left, onWindow.top, effectWidth, effectHeight, memoryDc, 0, 0, SRCCOPY);
    });
    effectWorkSurface = nullptr;
  }
  effectRunning = 0;
  // The layer takes the bare source, not the work surface, which has the message windows drawn
  // into it.
  displayed->Copy(effectDestPoint, *source, effectSourceRect);
  if (!EffectHost().IsQuitConfirmed()) RedrawEffectRect();
}
