// What each rule transition variant does with a pixel of each rule value in
// one frame (see effect_pixels::RulePass), from the frame's accumulated time.
#pragma once

#include <cstdint>

#include "platform/api/WinTypes.h"

namespace rule_frames {

using Actions = std::int16_t[256];

// Variant 0, the soft edge over total time T (at least 1): the level rises
// from -512 and reaches 255 at three quarters of T.
int SoftEdgeLevel(DWORD acc, DWORD total);
void SoftEdgeActions(int level, bool reverse, Actions& actions);
// Variant 1, the hard edge.
int HardEdgeLevel(DWORD acc, DWORD total);
void HardEdgeActions(int level, bool reverse, Actions& actions);
// Variant 2, a fade of fadeTime per pixel started at r' x stepDelay.
void PerPixelActions(DWORD acc, int fadeTime, int stepDelay, bool reverse, Actions& actions);

}  // namespace rule_frames
