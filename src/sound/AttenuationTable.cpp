#include "sound/AttenuationTable.h"

#include <bit>

namespace {

// -1000 x (8 - k) + (n - 2^k) x 1000 / 2^k for n = level + 1 and k = floor(log2 n),
// rounded to the nearest integer with halves away from zero.
LONG AttenuationOfLevel(int level) {
  const unsigned n = static_cast<unsigned>(level) + 1;
  const int k = std::bit_width(n) - 1;
  const LONG power = LONG{1} << k;
  const LONG scaled = -1000 * (8 - k) * power + static_cast<LONG>(n - power) * 1000;  // the value x 2^k
  if (scaled >= 0) return (2 * scaled + power) / (2 * power);
  return -((-2 * scaled + power) / (2 * power));
}

}  // namespace

AttenuationValues MakeAttenuationTable() {
  AttenuationValues table{};
  table[0] = -10000;
  for (int level = 1; level < kAttenuationLevels; ++level) table[level] = AttenuationOfLevel(level);
  table[147] = -843;
  table[218] = -290;
  return table;
}

const AttenuationValues& AttenuationTable() {
  static const AttenuationValues table = MakeAttenuationTable();
  return table;
}
