// The attenuation of a sound level: 256 DirectSound volumes in hundredths of
// a decibel for the levels 0 to 255. Level 0 is silence; from there each
// halving of (level + 1) costs 10 dB, with linear steps in between.
#pragma once

#include <array>

#include "platform/api/WinTypes.h"

constexpr int kAttenuationLevels = 256;
using AttenuationValues = std::array<LONG, kAttenuationLevels>;

// The values computed from the rule, with the table's two entries that
// differ from it (147 and 218).
AttenuationValues MakeAttenuationTable();
// The one table the sound manager applies.
const AttenuationValues& AttenuationTable();
