/*
 * Carries stored option entries into the scenario variables. Each binding's position becomes a
 * table index, and its kind decides how the 32-bit entry is interpreted; bindings outside the
 * table are skipped.
 */
#include "save/OptionValues.h"

#include "save/SystemSaveFile.h"
#include "save/VariableTable.h"

int OptionValueIndex(int page, int group, int item) {
  if (page < 0 || page >= kOptionPages || group < 0 || group >= kOptionGroups || item < 0 || item >= kOptionItems)
    return -1;
  // Page 1, group 2, item 3 gives (6 + 2) * 24 + 3 = 195; the last item is 719.
  return (page * kOptionGroups + group) * kOptionItems + item;
}

void ApplyOptionValues(const CSystemSaveFile& file, std::span<const OptionItemBinding> items, CVariableTable* variables) {
  if (!variables) return;
  for (const OptionItemBinding& binding : items) {
    const int index = OptionValueIndex(binding.page, binding.group, binding.item);
    if (index < 0) continue;
    const DWORD entry = file.GetOptionValue(index);
    const auto value = static_cast<LONG>(entry);
    switch (binding.kind) {
      case OptionItemKind::radio:
        if (entry != CSystemSaveFile::kOptionUnset) variables->Set(binding.variable, value);
        break;
      case OptionItemKind::checkBox:
        // Unlike a radio item, an unset entry is not skipped here: it passes -1.
        variables->Set(binding.variable, value);
        break;
      case OptionItemKind::slider:
        if (binding.hasCheckBox) {
          // Entry 0x00010032 gives position 50 and check value 1.
          variables->Set(binding.variable, static_cast<LONG>(entry & 0xFFFF));
          variables->Set(binding.checkVariable, value >> 16);  // arithmetic: 0xFFFF.... gives -1
        } else {
          variables->Set(binding.variable, value);
        }
        break;
    }
  }
}
