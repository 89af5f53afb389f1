/*
 * Keeps the items of an option group in fixed slots and derives the group's height from them.
 * GetItem and GetSlider give typed access to a slot, ItemType combines the two into one kind
 * number, and UpdateHeight walks those kinds in slot order. The height is a stored result, so code
 * that writes to the slots directly has to call UpdateHeight before anything reads it.
 */
#include "interpreter/OptionGroupDef.h"

namespace {

constexpr SHORT kButtonFirstRow = 10;
constexpr SHORT kButtonFurtherRow = 15;
constexpr int kButtonsPerRow = 3;
constexpr SHORT kSliderHeight = 28;  // 8 for the captions, 20 for the bar
constexpr SHORT kKindChange = 10;

bool InSlots(int slot) { return slot >= 0 && slot < COptionGroupDef::kItemSlots; }

}  // namespace

COptionGroupDef::COptionGroupDef(const char* caption) { CopyOptionText(name, sizeof name, caption); }

void COptionGroupDef::Clear() {
  for (OptionItemSlot& item : items) item = std::monostate{};
}

void COptionGroupDef::DeleteItem(SHORT slot) {
  if (!InSlots(slot)) return;
  items[slot] = std::monostate{};
  UpdateHeight();
}

// Buttons of one kind run in rows of three, 10 units for the first row and 15
// for each further one; every slider takes 28; a change of kind adds 10.
void COptionGroupDef::UpdateHeight() {
  // Four radio buttons and a slider give 17 + 10 + 15 + 10 + 28 = 80.
  height = kEmptyHeight;
  int previous = -1;
  int run = 0;
  for (int slot = 0; slot < kItemSlots; ++slot) {
    const int kind = ItemType(slot);
    // Empty slots neither take room nor end a run, so buttons on both sides of a gap still share a
    // row.
    if (kind < 0) continue;
    if (kind == previous) {
      if (kind == COptionSliderDef::kSlider) {
        height += kSliderHeight;
      } else if (++run == kButtonsPerRow) {
        // The button that opened the run isn't counted, so the fourth button brings the count to 3
        // and adds the second row, the seventh the third.
        height += kButtonFurtherRow;
        run = 0;
      }
      continue;
    }
    run = 0;
    if (previous >= 0) height += kKindChange;
    height += kind == COptionSliderDef::kSlider ? kSliderHeight : kButtonFirstRow;
    previous = kind;
  }
}

COptionItemDef* COptionGroupDef::GetItem(int slot) {
  // The range test must come first, because indexing the array isn't checked; get_if then gives
  // null for an empty slot or a slider.
  return InSlots(slot) ? std::get_if<COptionItemDef>(&items[slot]) : nullptr;
}

const COptionItemDef* COptionGroupDef::GetItem(int slot) const {
  return InSlots(slot) ? std::get_if<COptionItemDef>(&items[slot]) : nullptr;
}

COptionSliderDef* COptionGroupDef::GetSlider(int slot) {
  return InSlots(slot) ? std::get_if<COptionSliderDef>(&items[slot]) : nullptr;
}

const COptionSliderDef* COptionGroupDef::GetSlider(int slot) const {
  return InSlots(slot) ? std::get_if<COptionSliderDef>(&items[slot]) : nullptr;
}

bool COptionGroupDef::HasItem(int slot) const { return ItemType(slot) >= 0; }

int COptionGroupDef::ItemType(int slot) const {
  // Radio buttons and check boxes share one variant alternative, so only the type byte tells them
  // apart.
  if (const COptionItemDef* item = GetItem(slot)) return item->type;
  if (GetSlider(slot)) return COptionSliderDef::kSlider;
  return -1;
}

bool COptionGroupDef::SetItemEnabled(int slot, bool on) {
  const DWORD value = on ? 1 : 0;
  if (COptionItemDef* item = GetItem(slot)) {
    item->enabled = value;
  } else if (COptionSliderDef* slider = GetSlider(slot)) {
    slider->enabled = value;
  } else {
    return false;
  }
  return true;
}
