/*
 * Turns the time elapsed in a rule transition into a table of 256 actions, one per rule value, for
 * one frame. The two edge variants first reduce the time to a level and build the table from that,
 * while the per-pixel variant works from the time directly. No state is kept here, so the caller
 * carries the level between calls.
 */
#include "graphics/effects/RuleFrames.h"

#include <algorithm>

#include "graphics/effects/EffectPixels.h"

namespace rule_frames {

namespace {

// Variants 1 and 2 bring the high rule values in first with the flag clear.
int ReversedForLaterVariants(int r, bool reverse) {
  if (reverse) return r;
  return r != 0 ? 256 - r : 0;
}

}  // namespace

int SoftEdgeLevel(DWORD acc, DWORD total) {
  const auto scaled = static_cast<long long>(static_cast<unsigned long long>(acc) * 1024 / total);
  return static_cast<int>(std::min<long long>(255, scaled - 512));
}

void SoftEdgeActions(int level, bool reverse, Actions& actions) {
  actions[0] = 0;
  for (int r = 1; r < 256; ++r) {
    // At level -100 a rule value of 200 gives 100, or 0 when reversed (56 - 100, clamped).
    const int weighted = (reverse ? 256 - r : r) + level;
    actions[r] = static_cast<std::int16_t>(std::clamp(weighted, 0, 255));
  }
}

int HardEdgeLevel(DWORD acc, DWORD total) {
  return static_cast<int>(std::min<unsigned long long>(255, static_cast<unsigned long long>(acc) * 256 / total));
}

void HardEdgeActions(int level, bool reverse, Actions& actions) {
  for (int r = 0; r < 256; ++r) {
    const int rr = ReversedForLaterVariants(r, reverse);
    actions[r] = rr > 0 && rr < level ? effect_pixels::kRuleNew : effect_pixels::kRuleOld;
  }
}

void PerPixelActions(DWORD acc, int fadeTime, int stepDelay, bool reverse, Actions& actions) {
  const long long now = acc;
  for (int r = 0; r < 256; ++r) {
    const long long start = static_cast<long long>(ReversedForLaterVariants(r, reverse)) * stepDelay;
    if (now < start) {
      actions[r] = effect_pixels::kRuleOld;
    } else if (now >= start + fadeTime) {
      actions[r] = effect_pixels::kRuleNew;
    } else {
      // fadeTime is above 0 here, because with 0 the two branches before cover every time.
      actions[r] = static_cast<std::int16_t>(std::min<long long>(255, (now - start) * 255 / fadeTime));
    }
  }
}

}  // namespace rule_frames
