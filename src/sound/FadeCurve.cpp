#include "sound/FadeCurve.h"

#include <cmath>

namespace {

FadeCurveValues MakeFadeCurve() {
  FadeCurveValues curve{};
  for (int i = 3; i <= 497; ++i) {
    curve[i] = static_cast<LONG>(std::trunc(1000.0 * std::log(static_cast<double>(i) / kFadeCurveSteps)));
  }
  // The ends are the curve's own, not the logarithm's.
  curve[0] = -10000;
  curve[1] = -6224;
  curve[2] = -5526;
  curve[498] = -3;
  curve[499] = 0;
  return curve;
}

}  // namespace

const FadeCurveValues& FadeCurve() {
  static const FadeCurveValues curve = MakeFadeCurve();
  return curve;
}
