// A captioned frame of a script option page with up to 24 items, each a
// radio button, a check box or a slider. Its height in dialog units follows
// from the kinds of its items in slot order.
#pragma once

#include <array>
#include <variant>

#include "interpreter/OptionItemDef.h"
#include "interpreter/OptionSliderDef.h"

// An item slot: empty, a radio button or check box, or a slider.
using OptionItemSlot = std::variant<std::monostate, COptionItemDef, COptionSliderDef>;

struct COptionGroupDef {
  static constexpr int kItemSlots = 24;
  static constexpr std::size_t kNameSize = 56;  // captions are cut at 55 characters
  static constexpr SHORT kEmptyHeight = 17;

  explicit COptionGroupDef(const char* caption);

  void Clear();
  void DeleteItem(SHORT slot);
  void UpdateHeight();

  // Null for an empty slot, a slot of the other kind or one outside 0 to 23.
  COptionItemDef* GetItem(int slot);
  const COptionItemDef* GetItem(int slot) const;
  COptionSliderDef* GetSlider(int slot);
  const COptionSliderDef* GetSlider(int slot) const;
  bool HasItem(int slot) const;
  // The item's type byte (radio, check box or slider); -1 for an empty slot.
  int ItemType(int slot) const;
  // Sets `enabled` of whatever item the slot holds; false when it holds none.
  bool SetItemEnabled(int slot, bool on);

  char name[kNameSize] = {};
  SHORT height = kEmptyHeight;
  std::array<OptionItemSlot, kItemSlots> items;
};
