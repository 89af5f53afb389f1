// A page that a scenario adds to the settings sheet: its tab title and up to
// six groups from top to bottom. Groups that do not fit the page's 162
// dialog units are dropped, the first one that would pass the limit and
// every group after it.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "interpreter/OptionGroupDef.h"
#include "save/OptionValues.h"

struct COptionPageDef {
  static constexpr int kGroupSlots = 6;
  static constexpr std::size_t kNameSize = 34;
  static constexpr SHORT kMaxHeight = 162;

  explicit COptionPageDef(const char* title);

  void Clear();
  void DeleteGroup(SHORT slot);
  void SetGroup(SHORT slot, const char* caption);
  void UpdateHeight();
  // Null for an empty slot or one outside 0 to 5.
  COptionGroupDef* GetGroup(int slot);
  const COptionGroupDef* GetGroup(int slot) const;

  char name[kNameSize] = {};
  SHORT height = 0;
  std::array<std::unique_ptr<COptionGroupDef>, kGroupSlots> groups;
};

// The five definition slots the interpreter owns; slot n is script option page n.
using OptionPageDefs = std::array<std::unique_ptr<COptionPageDef>, kOptionPages>;

// Every item of every defined page, as the option values bind them.
std::vector<OptionItemBinding> CollectOptionBindings(const OptionPageDefs& pages);
