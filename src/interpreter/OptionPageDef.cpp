/*
 * Owns the groups of an option page, keeps their total height within the limit and lists the items
 * of all pages for the option values. UpdateHeight sums the heights the groups have stored, so a
 * changed group must update its own height first. Because it can destroy groups, pointers from
 * GetGroup must be fetched again after it or SetGroup.
 */
#include "interpreter/OptionPageDef.h"

namespace {

bool InSlots(int slot) { return slot >= 0 && slot < COptionPageDef::kGroupSlots; }

}  // namespace

COptionPageDef::COptionPageDef(const char* title) { CopyOptionText(name, sizeof name, title); }

void COptionPageDef::Clear() {
  for (auto& group : groups) group.reset();
}

void COptionPageDef::DeleteGroup(SHORT slot) {
  if (InSlots(slot)) groups[slot].reset();
}

void COptionPageDef::SetGroup(SHORT slot, const char* caption) {
  if (!InSlots(slot)) return;
  // An existing group in the slot is destroyed with its items. The new one has its empty height of
  // 17 and can itself be dropped by the next line if the page is full.
  groups[slot] = std::make_unique<COptionGroupDef>(caption);
  UpdateHeight();
}

// A sum of exactly 162 stays; once a group would pass it, that group and
// every later one go, even one small enough to fit.
void COptionPageDef::UpdateHeight() {
  height = 0;
  bool dropping = false;
  for (int slot = 0; slot < kGroupSlots; ++slot) {
    if (!groups[slot]) continue;
    // With groups of 100, 70 and 17 units the second would reach 170, so it goes, and so does the
    // third, although 117 would fit.
    if (dropping || height + groups[slot]->height > kMaxHeight) {
      DeleteGroup(static_cast<SHORT>(slot));
      dropping = true;
    } else {
      height = static_cast<SHORT>(height + groups[slot]->height);
    }
  }
}

COptionGroupDef* COptionPageDef::GetGroup(int slot) { return InSlots(slot) ? groups[slot].get() : nullptr; }

const COptionGroupDef* COptionPageDef::GetGroup(int slot) const {
  return InSlots(slot) ? groups[slot].get() : nullptr;
}

// The list runs by page, group and item slot; dropped groups contribute nothing.
std::vector<OptionItemBinding> CollectOptionBindings(const OptionPageDefs& pages) {
  std::vector<OptionItemBinding> bindings;
  for (int p = 0; p < kOptionPages; ++p) {
    if (!pages[p]) continue;
    for (int g = 0; g < COptionPageDef::kGroupSlots; ++g) {
      const COptionGroupDef* group = pages[p]->GetGroup(g);
      if (!group) continue;
      for (int i = 0; i < COptionGroupDef::kItemSlots; ++i) {
        if (const COptionItemDef* item = group->GetItem(i)) {
          const auto kind = item->type == COptionItemDef::kRadio ? OptionItemKind::radio : OptionItemKind::checkBox;
          // A button has no second variable, so its check box flag is false and its check variable
          // 0.
          bindings.push_back({p, g, i, kind, false, item->variable, 0});
        } else if (const COptionSliderDef* slider = group->GetSlider(i)) {
          bindings.push_back(
              {p, g, i, OptionItemKind::slider, slider->hasCheckBox != 0, slider->variable, slider->checkVariable});
        }
      }
    }
  }
  return bindings;
}
