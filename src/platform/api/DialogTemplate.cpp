#include "platform/api/DialogTemplate.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace {

struct Registry {
  std::mutex mutex;
  std::map<UINT, DialogTemplate> templates;
};

Registry& Templates() {
  static Registry registry;
  return registry;
}

}  // namespace

void RegisterDialogTemplate(UINT id, DialogTemplate dialogTemplate) {
  Registry& r = Templates();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.templates[id] = std::move(dialogTemplate);
}

const DialogTemplate* FindDialogTemplate(UINT id) {
  Registry& r = Templates();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.templates.find(id);
  return it == r.templates.end() ? nullptr : &it->second;
}

// At 96 pixels to the inch a font of p points is p * 4 / 3 pixels high; the
// dialog fonts' cells are two pixels taller than that and their average
// character about half as wide (8 points: 6 x 13, the classic dialog units).
DialogBaseUnits BaseUnitsOfFont(WORD pointSize) {
  const int em = MulDiv(pointSize ? pointSize : 8, 96, 72);
  return {(em + 1) / 2, em + 2};
}

RECT DialogUnitsToPixels(const RECT& units, DialogBaseUnits base) {
  return {MulDiv(units.left, base.x, 4), MulDiv(units.top, base.y, 8), MulDiv(units.right, base.x, 4),
          MulDiv(units.bottom, base.y, 8)};
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  const bool negative = (product < 0) != (c < 0);
  const std::int64_t magnitude = product < 0 ? -product : product;
  const std::int64_t divisor = c < 0 ? -static_cast<std::int64_t>(c) : c;
  const std::int64_t rounded = (magnitude + divisor / 2) / divisor;
  return static_cast<int>(negative ? -rounded : rounded);
}
