// The option value table of the settings block against the scenario
// variables: after a load the stored entries override the variables that the
// script's option pages are bound to.
#pragma once

#include <span>

#include "platform/api/WinTypes.h"

class CSystemSaveFile;
class CVariableTable;

constexpr int kOptionPages = 5;
constexpr int kOptionGroups = 6;
constexpr int kOptionItems = 24;

enum class OptionItemKind { radio, checkBox, slider };

// One item of an option page definition, as far as the values need it.
struct OptionItemBinding {
  int page = 0;
  int group = 0;
  int item = 0;
  OptionItemKind kind = OptionItemKind::radio;
  bool hasCheckBox = false;  // sliders only
  WORD variable = 0;
  WORD checkVariable = 0;  // sliders with a check box
};

// Element (page x 6 + group) x 24 + item, or -1 outside the table.
int OptionValueIndex(int page, int group, int item);

void ApplyOptionValues(const CSystemSaveFile& file, std::span<const OptionItemBinding> items, CVariableTable* variables);
