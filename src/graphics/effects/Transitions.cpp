// The transition dispatcher and the pixel transitions: the dissolve, the
// straight and random-edged wipes and the mosaics. Each effect runs inside
// the call on the window thread, timing itself on the millisecond clock and
// presenting every step straight to the window.
#include <algorithm>
#include <array>
#include <vector>

#include "graphics/LayerManager.h"
#include "graphics/effects/EffectClock.h"
#include "graphics/effects/EffectHost.h"
#include "graphics/effects/EffectPixels.h"
#include "platform/api/Random.h"
#include "platform/api/Window.h"
#include "platform/api/WindowDC.h"

using effect_clock::Deadline;
using effect_clock::WaitUntil;

namespace {

const RGBQUAD* PaletteOf(const CSurface& surface) {
  return surface.BitsPerPixel() == 8 ? surface.ColourBitmap()->Colors() : nullptr;
}

// The k-th free mark (k counted from 1) in increasing order, marked used.
template <std::size_t N>
int TakeFree(std::array<bool, N>& used, int k) {
  for (std::size_t p = 0; p < N; ++p) {
    if (used[p]) continue;
    if (--k == 0) {
      used[p] = true;
      return static_cast<int>(p);
    }
  }
  // Reached only when fewer than k marks are free. Callers draw k from the number still free,
  // because they use the result as an index.
  return -1;
}

}  // namespace

// Runs one transition from start to finish before returning. The geometry set up here is shared
// state that all the effects read, so it has to be in place before RunTransitionEffect. If a layer
// is missing or nothing is shown, the instruction is completed without any effect.
void CLayerManager::Transition(int srcLayer, int x, int y, int w, int h, int dstX, int dstY, int durationMs,
                               int extra1, int extra2, int extra3, int extra4, int number) {
  const int D = EffectHost().ScaleTransitionDuration(durationMs);
  const int n = srcLayer % kLayerCount;
  CSurface* source = n < 0 ? nullptr : layers[static_cast<std::size_t>(n)].get();
  CSurface* displayed = CurrentLayer();
  if (source == nullptr || displayed == nullptr || shown == 0) {
    EffectHost().CompleteInstruction();
  } else {
    HWND window = GetScreenWindow();
    HDC dc = GetDC(window);
    effectSourceLayer = n;
    SetUpEffectGeometry(*displayed, *source, x, y, w, h, dstX, dstY);
    // Without a positive duration, number 17 becomes a single copy of the rectangle, with
    // effectRunning cleared beforehand.
    if (number == 17 && D <= 0) {
      effectRunning = 0;
      CopyLayerRect(n, x, y, w, h, displayedLayer, dstX, dstY);
    } else {
      // 0 in the first two extras is replaced by 1; the other two are passed on unchanged.
      RunTransitionEffect(dc, number, D, extra1 == 0 ? 1 : extra1, extra2 == 0 ? 1 : extra2, extra3, extra4);
    }
    ReleaseDC(window, dc);
    effectRunning = 0;
  }
  // The window is looked up again after the effect, and nothing is drawn if it is gone or quitting
  // was confirmed. UpdateWindow makes the repaint happen now instead of when the message queue is
  // next idle.
  if (GetScreenWindow() != nullptr && !EffectHost().IsQuitConfirmed()) {
    Redraw(kScreenRect);
    UpdateWindow(GetScreenWindow());
  }
}

// Stores the rectangle, strides and pixel pointers for the effects. The pointers go straight into
// the two surfaces, so they hold only as long as those surfaces keep their pixels.
bool CLayerManager::SetUpEffectGeometry(CSurface& destination, const CSurface& source, int x, int y, int w, int h,
                                        int dstX, int dstY) {
  effectSourceRect = RECT{x, y, x + w, y + h};
  effectDestPoint = POINT{dstX, dstY};
  effectRunning = 1;
  effectBytesPerPixel = source.BitsPerPixel() == 8 ? 1 : 4;
  // Sizes and pointers are derived after the clipping, so the effects can count from 0 to
  // effectWidth and effectHeight without further bounds checks.
  destination.ClipRects(effectDestPoint, source, effectSourceRect);
  effectSourceStride = source.Stride();
  effectDestStride = destination.GetSize().cx * 4;
  effectWidth = effectSourceRect.right - effectSourceRect.left;
  effectHeight = effectSourceRect.bottom - effectSourceRect.top;
  // The source has 1 or 4 bytes per pixel while the destination is addressed with 4. For an 8-bit
  // source with stride 800, left 10 and top 2 give offset 2 * 800 + 10 = 1610.
  effectSourcePixels = source.Pixels() + static_cast<std::ptrdiff_t>(effectSourceRect.top) * effectSourceStride +
                       static_cast<std::ptrdiff_t>(effectSourceRect.left) * effectBytesPerPixel;
  effectDestPixels = destination.Pixels() + static_cast<std::ptrdiff_t>(effectDestPoint.y) * effectDestStride +
                     static_cast<std::ptrdiff_t>(effectDestPoint.x) * 4;
  return effectWidth > 0 && effectHeight > 0;
}

// Most effects come in pairs of numbers that differ only in a flag, such as the direction. A
// number without a case draws nothing.
void CLayerManager::RunTransitionEffect(HDC dc, int number, int D, int extra1, int extra2, int extra3, int extra4) {
  switch (number) {
    case 0: EffectDissolve(dc, D); break;
    case 1: case 2: EffectWipeHorizontal(dc, D, number == 1); break;
    case 3: case 4: EffectWipeVertical(dc, D, number == 3); break;
    case 5: case 6: EffectRandomEdgeWipeH(dc, D, number == 5); break;
    case 7: case 8: EffectRandomEdgeWipeV(dc, D, number == 7); break;
    case 9: case 11:
      // EffectMosaicIn stops after blocks of 2 pixels, so this copy supplies the full-resolution
      // picture.
      EffectMosaicIn(dc, D, number == 11);
      CopyEffectRect(RECT{0, 0, effectWidth, effectHeight});
      RedrawEffectRect();
      break;
    case 10: case 12: EffectMosaicOut(dc, D, number == 12); break;
    case 13: case 14: EffectBlinds(dc, D, extra1, extra2, number == 13); break;
    case 15: case 16: EffectSlidingStrips(dc, D, extra1, extra2, number == 15); break;
    case 17: EffectCrossfade(dc, D); break;
    case 22: case 23: case 24: case 25: EffectCentreSplit(dc, D, number - 22); break;
    case 26: case 27: EffectSteppedStrips(dc, D, extra1, extra2, extra3, extra4, number == 26); break;
    default: break;
  }
}

RECT CLayerManager::EffectDestRect() const {
  return RECT{effectDestPoint.x, effectDestPoint.y, effectDestPoint.x + effectWidth, effectDestPoint.y + effectHeight};
}

// Layer coordinates become window coordinates by subtracting the scroll position.
RECT CLayerManager::EffectWindowRect() const {
  const RECT r = EffectDestRect();
  return RECT{r.left - scrollX, r.top - scrollY, r.right - scrollX, r.bottom - scrollY};
}

void CLayerManager::PresentEffectRect(HDC dc, const RECT& layerRect) {
  Present(dc, layerRect, POINT{layerRect.left - scrollX, layerRect.top - scrollY});
}

// `part` is relative to the effect rectangle.
void CLayerManager::CopyEffectRect(const RECT& part) {
  // The layers are looked up again for every copy, and a missing one turns the copy into nothing.
  CSurface* source = GetLayer(effectSourceLayer);
  CSurface* displayed = CurrentLayer();
  if (source == nullptr || displayed == nullptr) return;
  displayed->Copy(POINT{effectDestPoint.x + part.left, effectDestPoint.y + part.top}, *source,
                  RECT{effectSourceRect.left + part.left, effectSourceRect.top + part.top,
                       effectSourceRect.left + part.right, effectSourceRect.top + part.bottom});
}

void CLayerManager::RedrawEffectRect() { RedrawLayerRect(displayedLayer, EffectDestRect()); }

// Splits the picture into 8 x 8 cells and copies one of the 64 cell positions per step, in random
// order and in all cells at once.
void CLayerManager::EffectDissolve(HDC dc, int D) {
  std::array<int, 64> order{};
  // Entry k picks among the 64 - k positions still free, so no position comes up twice: the first
  // draw is from 1 to 64, the last can only be 1.
  for (int k = 0; k < 64; ++k) order[static_cast<std::size_t>(k)] = NextRandom() % (64 - k) + 1;
  std::array<bool, 64> used{};
  const RGBQUAD* palette = PaletteOf(*GetLayer(effectSourceLayer));
  std::vector<BYTE> selected(static_cast<std::size_t>(std::max(effectWidth, 0)));
  const DWORD t0 = effect_clock::Now();
  for (int k = 0; k < 63; ++k) {
    WaitUntil(Deadline(t0, k, D, 64));
    {
      CEffectFrameLock frame;
      const int p = TakeFree(used, order[static_cast<std::size_t>(k)]);
      // Position 19 is column 3 of row 2 in each cell.
      const int column = p % 8;
      const int row = p / 8;
      // One mask serves all rows of the step, since the chosen column is the same in each of them.
      for (int x = 0; x < effectWidth; ++x) selected[static_cast<std::size_t>(x)] = x % 8 == column;
      for (int y = row; y < effectHeight; y += 8)
        effect_pixels::CopySelected(mmxFlag != 0, effectDestPixels + static_cast<std::ptrdiff_t>(y) * effectDestStride,
                                    effectSourcePixels + static_cast<std::ptrdiff_t>(y) * effectSourceStride, palette,
                                    selected.data(), effectWidth);
      PresentEffectRect(dc, EffectDestRect());
    }
    if (EffectHost().IsConfirmPressed()) break;
  }
  WaitUntil(Deadline(t0, 63, D, 64));
  CEffectFrameLock frame;
  // The 64th position has no step of its own. Copying everything supplies it, along with any
  // positions skipped by a confirm press.
  CopyEffectRect(RECT{0, 0, effectWidth, effectHeight});
  PresentEffectRect(dc, EffectDestRect());
}

void CLayerManager::EffectWipeHorizontal(HDC dc, int D, int flag) { EffectWipe(dc, D, flag, false); }

void CLayerManager::EffectWipeVertical(HDC dc, int D, int flag) { EffectWipe(dc, D, flag, true); }

// Uncovers the picture in strips whose width follows the clock, so a slow machine draws fewer,
// wider strips in place of a longer effect. `rows` selects a vertical wipe.
void CLayerManager::EffectWipe(HDC dc, int D, int flag, bool rows) {
  const DWORD length = static_cast<DWORD>(std::max(rows ? effectHeight : effectWidth, 0));
  // A duration of 0 is raised to 1 before it goes to the position calculation.
  const DWORD duration = D == 0 ? 1u : static_cast<DWORD>(D);
  const DWORD t0 = effect_clock::Now();
  DWORD pos = 0;
  while (pos < length) {
    const DWORD next = effect_clock::NextWipePosition(pos, length, t0, duration);
    // No new line is due yet, so the clock is asked again without drawing.
    if (next <= pos) continue;
    // With length 800 and a move from 100 to 140, a set flag uncovers 100 to 140, a clear one 660
    // to 700, coming from the far end.
    const int from = static_cast<int>(flag ? pos : length - next);
    const int to = from + static_cast<int>(next - pos);
    const RECT part = rows ? RECT{0, from, effectWidth, to} : RECT{from, 0, to, effectHeight};
    CEffectFrameLock frame;
    CopyEffectRect(part);
    PresentEffectRect(dc, RECT{effectDestPoint.x + part.left, effectDestPoint.y + part.top,
                               effectDestPoint.x + part.right, effectDestPoint.y + part.bottom});
    pos = next;
  }
  RedrawEffectRect();
}

void CLayerManager::EffectRandomEdgeWipeH(HDC dc, int D, int flag) { EffectRandomEdgeWipe(dc, D, flag, false); }

void CLayerManager::EffectRandomEdgeWipeV(HDC dc, int D, int flag) { EffectRandomEdgeWipe(dc, D, flag, true); }

// Told for columns; with rows the roles of columns and rows swap.
void CLayerManager::EffectRandomEdgeWipe(HDC dc, int D, int flag, bool rows) {
  // A band 16 lines wide moves one line per step. Each line stays in the band for 16 steps, and
  // each step copies one randomly chosen sixteenth of its pixels, so the line is complete when it
  // leaves. This gives the ragged edge.
  const int across = rows ? effectHeight : effectWidth;  // the wipe runs along this
  const int along = rows ? effectWidth : effectHeight;   // each line of the band fills this
  std::array<int, 16> counters{};
  std::array<std::array<bool, 16>, 16> used{};
  const RGBQUAD* palette = PaletteOf(*GetLayer(effectSourceLayer));
  // For columns: per row offset, which columns of the band take that row this
  // step. For rows: per offset, the columns of that offset.
  std::vector<std::vector<BYTE>> selection(16, std::vector<BYTE>(static_cast<std::size_t>(std::max(rows ? along : 16, 0))));
  // For rows the masks depend only on the column, so they are built once; for columns they are
  // cleared and refilled at every step.
  if (rows)
    for (int o = 0; o < 16; ++o)
      for (int x = 0; x < along; ++x) selection[static_cast<std::size_t>(o)][static_cast<std::size_t>(x)] = x % 16 == o;
  const bool vector = mmxFlag != 0;
  const DWORD t0 = effect_clock::Now();
  int k = 0;
  // Starting at -16 lets the first lines spend their full 16 steps in the band. At that first
  // position the band is still empty.
  for (int pos = -16; pos < across; ++pos, ++k) {
    const int i = across - pos;
    // With the flag clear the band is mirrored and runs from the far end down to 0. Both bounds
    // are cut to the picture.
    const int a = flag ? std::max(pos, 0) : std::max(i - 16, 0);
    const int b = flag ? std::min(pos + 16, across) : std::min(i, across);
    {
      CEffectFrameLock frame;
      if (!rows)
        for (auto& line : selection) std::fill(line.begin(), line.end(), BYTE{0});
      for (int c = a; c < b; ++c) {
        // The band never holds more than 16 neighbouring lines, so c % 16 is unique within it and
        // 16 sets of marks are enough.
        const std::size_t phase = static_cast<std::size_t>(c % 16);
        // The range shrinks with the offsets already used, so TakeFree always finds a free one.
        const int r = NextRandom() % (16 - counters[phase]);
        const int offset = TakeFree(used[phase], r + 1);
        if (rows) {
          // Row c takes the columns offset, offset + 16, ...
          effect_pixels::CopySelected(vector, effectDestPixels + static_cast<std::ptrdiff_t>(c) * effectDestStride,
                                      effectSourcePixels + static_cast<std::ptrdiff_t>(c) * effectSourceStride, palette,
                                      selection[static_cast<std::size_t>(offset)].data(), along);
        } else {
          // The mask index counts from the band's left edge a, to match the pointers used in the
          // copy below.
          selection[static_cast<std::size_t>(offset)][static_cast<std::size_t>(c - a)] = 1;
        }
        // The line is finished, so its marks are cleared for line c + 16 or c - 16, which enters
        // the band next with the same phase.
        if (++counters[phase] == 16) {
          counters[phase] = 0;
          used[phase].fill(false);
        }
      }
      if (!rows) {
        for (int y = 0; y < along && a < b; ++y)
          effect_pixels::CopySelected(
              vector, effectDestPixels + static_cast<std::ptrdiff_t>(y) * effectDestStride + static_cast<std::ptrdiff_t>(a) * 4,
              effectSourcePixels + static_cast<std::ptrdiff_t>(y) * effectSourceStride +
                  static_cast<std::ptrdiff_t>(a) * effectBytesPerPixel,
              palette, selection[static_cast<std::size_t>(y % 16)].data(), b - a);
      }
      if (a < b) {
        const RECT part = rows ? RECT{0, a, effectWidth, b} : RECT{a, 0, b, effectHeight};
        PresentEffectRect(dc, RECT{effectDestPoint.x + part.left, effectDestPoint.y + part.top,
                                   effectDestPoint.x + part.right, effectDestPoint.y + part.bottom});
      }
    }
    WaitUntil(Deadline(t0, k, D, across + 32));
  }
  CopyEffectRect(RECT{0, 0, effectWidth, effectHeight});
  RedrawEffectRect();
}

namespace {

// Levels of the mosaics: the smallest L with 2 to the power L at least the
// largest side (1 for a side below 2).
int MosaicLevels(int width, int height) {
  // A largest side of 800 starts at 799 and is halved 9 times to reach 1, giving 10 levels: 1024
  // covers 800 while 512 does not. The result is at least 1, so callers can divide by it.
  int m = std::max(width, height) - 1;
  int levels = 1;
  while (m > 1) {
    m /= 2;
    ++levels;
  }
  return levels;
}

}  // namespace

// Fills the effect rectangle with one-colour blocks read from the source layer. blockSize must be
// at least 1 or the loops would not advance.
void CLayerManager::DrawMosaicLevel(int blockSize, int flag) {
  const RGBQUAD* palette = PaletteOf(*GetLayer(effectSourceLayer));
  const bool vector = mmxFlag != 0;
  const std::size_t lineBytes = static_cast<std::size_t>(effectWidth) * 4;
  for (int j = 0, top = 0; top < effectHeight; ++j, top += blockSize) {
    // With the flag set a block takes the pixel at its centre, held inside the picture. With it
    // clear, block number i takes pixel i, which enlarges the top left corner of the picture. For
    // size 8 the third block samples row 20 or row 2.
    const int sampleRow = flag ? std::min(top + blockSize / 2, effectHeight - 1) : j;
    const BYTE* sourceRow = effectSourcePixels + static_cast<std::ptrdiff_t>(sampleRow) * effectSourceStride;
    BYTE* line = effectDestPixels + static_cast<std::ptrdiff_t>(top) * effectDestStride;
    for (int i = 0, left = 0; left < effectWidth; ++i, left += blockSize) {
      const int sampleColumn = flag ? std::min(left + blockSize / 2, effectWidth - 1) : i;
      effect_pixels::FillRow(vector, line + static_cast<std::ptrdiff_t>(left) * 4,
                             effect_pixels::SourcePixel(sourceRow, palette, sampleColumn),
                             std::min(blockSize, effectWidth - left));
    }
    const int bottom = std::min(top + blockSize, effectHeight);
    // Only the first row of each block line is computed; the others are copies of it. The last
    // line may be shorter than blockSize.
    for (int y = top + 1; y < bottom; ++y)
      std::copy_n(line, lineBytes, effectDestPixels + static_cast<std::ptrdiff_t>(y) * effectDestStride);
  }
}

// Goes from coarse to fine: at 800 x 600 the blocks shrink from 1024 to 2 in 10 drawings, one per
// level. Deadlines count from t0, so a late drawing does not push back those after it.
void CLayerManager::EffectMosaicIn(HDC dc, int D, int flag) {
  const int levels = MosaicLevels(effectWidth, effectHeight);
  const int stepTime = D / levels;
  int blockSize = 1 << levels;
  const DWORD t0 = effect_clock::Now();
  int k = 0;
  do {
    {
      CEffectFrameLock frame;
      DrawMosaicLevel(blockSize, flag);
      blockSize /= 2;
      ++k;
      PresentEffectRect(dc, EffectDestRect());
    }
    WaitUntil(Deadline(t0, k, stepTime, 1));
  } while (blockSize != 1);
}

// Goes from fine to coarse, from blocks of 2 until one block covers both sides. Unlike
// EffectMosaicIn it waits before each drawing, so the first change comes after one step time.
void CLayerManager::EffectMosaicOut(HDC dc, int D, int flag) {
  const int levels = MosaicLevels(effectWidth, effectHeight);
  const DWORD stepTime = static_cast<DWORD>(D / levels);
  int blockSize = 1;
  DWORD t = effect_clock::Now();
  do {
    t += stepTime;
    WaitUntil(t);
    CEffectFrameLock frame;
    blockSize *= 2;
    DrawMosaicLevel(blockSize, flag);
    PresentEffectRect(dc, EffectDestRect());
  } while (blockSize < effectWidth || blockSize < effectHeight);
  RECT rect = EffectDestRect();
  // The rectangle is left black in the displayed layer. It is not presented here; the redraw at
  // the end of Transition shows it.
  CurrentLayer()->FillRectRgb(rect, 0, 0, 0);
}
