// The script's own option pages: the opcodes that define pages, groups and
// items, and the exchange between the items' variables and their entries
// of the option value table, at define time and after a load.
#include "interpreter/OptionPageDef.h"
#include "interpreter/ScenarioInterpreter.h"
#include "save/SystemSaveFile.h"

namespace {

constexpr LONG kGroupCaptionLimit = 64;

DWORD EntryOf(int page, int group, int item) { return g_systemSaveFile.GetOptionValue(OptionValueIndex(page, group, item)); }

void SetEntry(int page, int group, int item, DWORD value) {
  g_systemSaveFile.SetOptionValue(OptionValueIndex(page, group, item), value);
}

// The unset marker differs from a stored 0, which counts as a real value.
bool IsSet(DWORD entry) { return entry != CSystemSaveFile::kOptionUnset; }

}  // namespace

// Checks page and item here and leaves the group to GetGroup. The item slot may still be empty, so
// the opcodes that define items can use this too.
COptionGroupDef* CScenarioInterpreter::FindOptionGroup(BYTE page, BYTE group, BYTE item) {
  if (page >= kOptionPages || item >= COptionGroupDef::kItemSlots || !optionPages[page]) return nullptr;
  return optionPages[page]->GetGroup(group);
}

// The bindings are collected afresh on each call, so they match the pages and groups that exist
// now. The leading :: selects the free function; without it the name would find this method.
void CScenarioInterpreter::ApplyOptionValues() {
  ::ApplyOptionValues(g_systemSaveFile, CollectOptionBindings(optionPages), variables.get());
}

int CScenarioInterpreter::OpOptionPage(DWORD) {
  const BYTE page = ReadByte();
  char name[kLongNameOperandSize];
  ReadLongName(name);
  // The operands are already read, so a page number out of range is skipped without upsetting the
  // script position. An empty name just removes the page, and any other name starts it again
  // without groups.
  if (page < kOptionPages) {
    if (optionPages[page]) optionPages[page]->Clear();
    optionPages[page].reset();
    if (name[0]) optionPages[page] = std::make_unique<COptionPageDef>(name);
  }
  return Completed();
}

int CScenarioInterpreter::OpOptionGroup(DWORD) {
  const BYTE page = ReadByte();
  const BYTE group = ReadByte();
  // Up to this limit is read from the script, but the group keeps only 55 characters.
  const std::string caption = ReadLine(kGroupCaptionLimit);
  if (page < kOptionPages && group < COptionPageDef::kGroupSlots && optionPages[page])
    optionPages[page]->SetGroup(group, caption.c_str());
  return Completed();
}

int CScenarioInterpreter::OpOptionRadio(DWORD) { return DefineOptionButton(COptionItemDef::kRadio); }

int CScenarioInterpreter::OpOptionCheck(DWORD) { return DefineOptionButton(COptionItemDef::kCheckBox); }

// The new item changes the heights, which can drop its own group; the entry
// is bound all the same, and the radio buttons share one variable only while
// the group is still there.
int CScenarioInterpreter::DefineOptionButton(BYTE type) {
  // All operands are read before the target is looked up, so that an early return still leaves the
  // script at the next instruction.
  const BYTE page = ReadByte();
  const BYTE group = ReadByte();
  const BYTE item = ReadByte();
  const WORD variable = ReadWord();
  char label[kLongNameOperandSize];
  ReadLongName(label);
  COptionGroupDef* target = FindOptionGroup(page, group, item);
  if (!target) return Completed();
  COptionItemDef button;
  if (type == COptionItemDef::kRadio) {
    button.InitRadio(label, item, variable);
  } else {
    button.InitCheckBox(label, item, variable);
  }
  target->items[item] = button;
  // The group comes first, because the page adds up stored group heights. After the page's update
  // `target` may point to a destroyed group and must not be used.
  target->UpdateHeight();
  optionPages[page]->UpdateHeight();

  // A stored entry wins over the variable, which restores the player's earlier choice. Without
  // one, the variable's current value becomes the entry, cut to its low byte: 300 is stored as 44.
  const DWORD entry = EntryOf(page, group, item);
  if (IsSet(entry)) {
    SetVariable(variable, static_cast<LONG>(entry));
  } else {
    SetEntry(page, group, item, static_cast<DWORD>(variables ? variables->Get(variable) : 0) & 0xFF);
  }
  if (type == COptionItemDef::kRadio)
    if (COptionGroupDef* still = optionPages[page]->GetGroup(group)) ShareRadioVariable(*still);
  return Completed();
}

// The radio button in the lowest slot decides, not the one defined first. If slot 3 is defined
// with variable 9 and then slot 1 with variable 7, both end up with 7. Check boxes and sliders
// keep their own variables.
void CScenarioInterpreter::ShareRadioVariable(COptionGroupDef& group) {
  const COptionItemDef* first = nullptr;
  for (int i = 0; i < COptionGroupDef::kItemSlots; ++i) {
    COptionItemDef* radio = group.GetItem(i);
    if (!radio || radio->type != COptionItemDef::kRadio) continue;
    if (!first) first = radio;
    radio->variable = first->variable;
  }
}

// The operands give the maximum caption before the minimum caption, and the
// maximum before the minimum.
int CScenarioInterpreter::OpOptionSlider(DWORD) {
  const BYTE page = ReadByte();
  const BYTE group = ReadByte();
  const BYTE item = ReadByte();
  const bool hasCheckBox = ReadByte() != 0;
  char label[kLongNameOperandSize], maxCaption[kLongNameOperandSize], minCaption[kLongNameOperandSize];
  ReadLongName(label);
  ReadLongName(maxCaption);
  ReadLongName(minCaption);
  const BYTE steps = ReadByte();
  // These three operands are cut to 16 bits to suit the slider's fields.
  const auto maximum = static_cast<SHORT>(ReadValue());
  const auto minimum = static_cast<SHORT>(ReadValue());
  const auto defaultValue = static_cast<SHORT>(ReadValue());
  const BYTE pageSize = ReadByte();
  const WORD checkVariable = ReadWord();
  const WORD variable = ReadWord();
  COptionGroupDef* target = FindOptionGroup(page, group, item);
  if (!target) return Completed();
  // The constructor takes minimum before maximum, for captions and values alike, the reverse of
  // the operand order.
  target->items[item] = COptionSliderDef(label, minCaption, maxCaption, item, steps, minimum, maximum, pageSize,
                                         defaultValue, checkVariable, variable, hasCheckBox);
  // The default must be set before the entry is looked at: with no entry it is the value stored
  // below, and with one it is overwritten.
  SetVariable(variable, defaultValue);
  target->UpdateHeight();
  optionPages[page]->UpdateHeight();

  const DWORD entry = EntryOf(page, group, item);
  const LONG value = variables ? variables->Get(variable) : 0;
  if (!IsSet(entry)) {
    // Without a check box the entry holds the whole value, as every later
    // binding reads it back.
    const LONG check = variables ? variables->Get(checkVariable) : 0;
    // With a check box, one entry holds both variables, the check in the upper 16 bits and the
    // value in the lower: check 1 and value 40 give 0x00010028.
    const DWORD stored = hasCheckBox ? (static_cast<DWORD>(check) << 16) | (static_cast<DWORD>(value) & 0xFFFF)
                                     : static_cast<DWORD>(value);
    SetEntry(page, group, item, stored);
  } else if (hasCheckBox) {
    SetVariable(variable, static_cast<LONG>(entry & 0xFFFF));
    // The shift works on a signed number, so a check value of -1 comes back as -1 and not as
    // 65535.
    SetVariable(checkVariable, static_cast<LONG>(entry) >> 16);
  } else {
    SetVariable(variable, static_cast<LONG>(entry));
  }
  return Completed();
}

int CScenarioInterpreter::OpOptionOff(DWORD) { return SetOptionItemEnabled(false); }

int CScenarioInterpreter::OpOptionOn(DWORD) { return SetOptionItemEnabled(true); }

// Only the item's enabled field changes. Its kind stays, so no height needs updating, and an empty
// slot or missing group is passed over.
int CScenarioInterpreter::SetOptionItemEnabled(bool on) {
  const BYTE page = ReadByte();
  const BYTE group = ReadByte();
  const BYTE item = ReadByte();
  if (COptionGroupDef* target = FindOptionGroup(page, group, item)) target->SetItemEnabled(item, on);
  return Completed();
}
