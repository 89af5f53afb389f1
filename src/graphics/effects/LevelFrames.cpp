/*
 * Turns elapsed time into levels from 0 to 255 and levels into pixels. Run waits for the clock to
 * reach a new level and calls back; the callback builds a table for that level and has FadeHalf or
 * CrossfadeHalf rewrite one checkerboard half of the work surface. The other half keeps the level
 * before it, so a caller must write the final picture itself once Run returns.
 */
#include "graphics/effects/LevelFrames.h"

#include <algorithm>

#include "graphics/effects/EffectClock.h"
#include "graphics/effects/EffectHost.h"

namespace level_frames {

// Level 0 gives the plain colour for every entry and level 255 gives the entry itself.
Table FadeTable(BYTE colour, int level) {
  Table t{};
  for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = static_cast<BYTE>((colour * (255 - level) + i * level) / 255);
  return t;
}

Table NewWeights(int level) {
  Table t{};
  for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = static_cast<BYTE>(i * level / 255);
  return t;
}

namespace {

// The first column of a row that belongs to the half.
int FirstColumn(int y, int half) { return (y + half) & 1; }

}  // namespace

void FadeHalf(CSurface& work, const CPictureBuffer& picture, const Table tables[3], int half) {
  const int width = std::min<int>(work.GetSize().cx, picture.Width());
  const int height = std::min<int>(work.GetSize().cy, picture.Height());
  for (int y = 0; y < height; ++y) {
    BYTE* out = work.ColourBitmap()->Row(y);
    const BYTE* in = picture.Row(y);
    for (int x = FirstColumn(y, half); x < width; x += 2)
      for (int c = 0; c < 3; ++c) out[x * 4 + c] = tables[c][in[x * 3 + c]];
  }
}

void CrossfadeHalf(CSurface& work, const CPictureBuffer& oldPicture, const CPictureBuffer& newPicture,
                   const Table& weights, int half) {
  const int width = std::min({static_cast<int>(work.GetSize().cx), oldPicture.Width(), newPicture.Width()});
  const int height = std::min({static_cast<int>(work.GetSize().cy), oldPicture.Height(), newPicture.Height()});
  for (int y = 0; y < height; ++y) {
    BYTE* out = work.ColourBitmap()->Row(y);
    const BYTE* o = oldPicture.Row(y);
    const BYTE* n = newPicture.Row(y);
    for (int x = FirstColumn(y, half); x < width; x += 2)
      for (int c = 0; c < 3; ++c) {
        const BYTE before = o[x * 3 + c];
        // Subtracting the old value's own weight keeps equal pixels unchanged and the result
        // within 0 to 255. At level 128, old 200 and new 100 give 200 - 100 + 50 = 150.
        out[x * 4 + c] = static_cast<BYTE>(before - weights[before] + weights[n[x * 3 + c]]);
      }
  }
}

void CrossfadeHalf(CSurface& work, const CSurface& from, const CSurface& to, const Table& weights, int half) {
  const int width = std::min({work.GetSize().cx, from.GetSize().cx, to.GetSize().cx});
  const int height = std::min({work.GetSize().cy, from.GetSize().cy, to.GetSize().cy});
  for (int y = 0; y < height; ++y) {
    BYTE* out = work.ColourBitmap()->Row(y);
    const BYTE* o = from.ColourBitmap()->Row(y);
    const BYTE* n = to.ColourBitmap()->Row(y);
    for (int x = FirstColumn(y, half); x < width; x += 2)
      for (int c = 0; c < 3; ++c) {
        const BYTE before = o[x * 4 + c];
        out[x * 4 + c] = static_cast<BYTE>(before - weights[before] + weights[n[x * 4 + c]]);
      }
  }
}

namespace {

int RawLevel(DWORD elapsed, DWORD duration) {
  // The product is taken in 64 bits because 255 times a long elapsed time would overflow 32. The
  // duration must not be 0; 500 of 2000 ms gives level 63.
  return static_cast<int>(std::min<unsigned long long>(255, static_cast<unsigned long long>(elapsed) * 255 / duration));
}

}  // namespace

void Run(const Loop& loop, int& half, const std::function<void(int raw, int half)>& draw) {
  const DWORD duration = std::max<DWORD>(loop.duration, 1);
  const DWORD t0 = effect_clock::Now();
  int last = 0;
  for (;;) {
    int raw = RawLevel(effect_clock::Now() - t0, duration);
    // With last starting at 0, level 0 is not drawn unless waiting is stopped. Slow frames skip
    // levels rather than lengthen the effect.
    while (raw == last && !(loop.stopWaiting && loop.stopWaiting()))
      raw = RawLevel(effect_clock::Spin() - t0, duration);
    draw(raw, half);
    last = raw;
    half ^= 1;
    // Tested before the confirm, so a press during the final frame is not asked for here.
    if (raw == 255) break;
    if (loop.confirmEnds && EffectHost().IsConfirmPressed()) break;
  }
}

}  // namespace level_frames
