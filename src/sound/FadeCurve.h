// The music fade curve: 500 attenuations in hundredths of a decibel along
// which the streamer's fades step, from silence (entry 0) to full level
// (entry 499); entry i is 1000 x ln(i / 500) between its fixed ends.
#pragma once

#include <array>

#include "platform/api/WinTypes.h"

constexpr int kFadeCurveSteps = 500;
using FadeCurveValues = std::array<LONG, kFadeCurveSteps>;

const FadeCurveValues& FadeCurve();
