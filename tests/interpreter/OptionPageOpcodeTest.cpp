// The option page opcodes: pages, groups and items defined from the script,
// the exchange of their variables with the option value table at define time
// and after a load, and the definitions that are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "save/SystemSaveFile.h"
#include "support/SaveFileFolder.h"
#include "support/ScenarioRig.h"

namespace {

// The value table belongs to the global save file and not to a rig, so a second rig in the same
// test sees what the first one stored.
DWORD Entry(int page, int group, int item) { return g_systemSaveFile.GetOptionValue(OptionValueIndex(page, group, item)); }

// Gives null both for an undefined page and for an empty group slot. Tests that use the result
// unchecked rely on the script having defined the group.
const COptionGroupDef* Group(CScenarioInterpreter& in, int page, int group) {
  const auto& pages = in.GetOptionPageDefs();
  return pages[page] ? pages[page]->GetGroup(group) : nullptr;
}

LONG Var(ScenarioRig& rig, LONG i) { return rig.Interp().GetVariables()->Get(i); }

// A page 0 with group 0, then the given lines, then END.
std::string OnePage(const std::string& lines) { return "OPTPAGE b:0 \"Page\"\nOPTGROUP b:0 b:0 \"Group\"\n" + lines + "END\n"; }

}  // namespace

TEST(OptionPageOpcode, ACheckBoxOnAnUnsetEntryStoresTheLowByteOfItsVariable) {
  SaveFileFolder file;
  ScenarioRig rig;
  rig.Add("START", OnePage("LET w:30 v:4660\nOPTCHECK b:0 b:0 b:2 w:30 \"Sound\"\n"));
  EXPECT_FALSE(rig.Run());
  // 4660 is 0x1234. The entry was unset, so the variable supplies the value and its low byte 0x34
  // is stored. The variable itself keeps all its bits, as the next line checks.
  EXPECT_EQ(Entry(0, 0, 2), 0x34u);
  EXPECT_EQ(Var(rig, 30), 0x1234);
  const COptionItemDef* item = Group(rig.Interp(), 0, 0)->GetItem(2);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->type, COptionItemDef::kCheckBox);
  EXPECT_STREQ(item->label, "Sound");
  EXPECT_EQ(item->index, 2);
  EXPECT_EQ(item->enabled, 1u);
}

TEST(OptionPageOpcode, ASetEntryGivesItsValueToTheVariable) {
  SaveFileFolder file;
  // The entry is set before the script runs. Once it holds a value the direction turns round: the
  // variable's 0 is replaced by the stored 1.
  g_systemSaveFile.SetOptionValue(OptionValueIndex(0, 0, 1), 1);
  ScenarioRig rig;
  rig.Add("START", OnePage("LET w:30 v:0\nOPTCHECK b:0 b:0 b:1 w:30 \"c\"\n"));
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(Var(rig, 30), 1);
  EXPECT_EQ(Entry(0, 0, 1), 1u);
}

TEST(OptionPageOpcode, ASliderWithCheckBoxStoresCheckAndValueAndBindsThemBack) {
  SaveFileFolder file;
  // Slot 1 checked at 7 (the default); slot 2 at -5, checked, binds back unsigned.
  const char* sliders =
      "LET w:40 v:1\nOPTSLIDER b:0 b:0 b:1 b:1 \"Volume\" \"Loud\" \"Soft\" b:10 v:100 v:0 v:7 b:5 w:40 w:41\n"
      "LET w:42 v:1\nOPTSLIDER b:0 b:0 b:2 b:1 \"Pan\" \"R\" \"L\" b:10 v:10 v:-10 v:-5 b:1 w:42 w:43\n";
  ScenarioRig rig;
  rig.Add("START", OnePage(sliders));
  EXPECT_FALSE(rig.Run());
  // The check state is in the high word and the value in the low word: checked at 7 gives
  // 0x00010007. For -5 the low word is 0xFFFB, so the sign bits do not spill into the check state.
  EXPECT_EQ(Entry(0, 0, 1), 0x00010007u);
  EXPECT_EQ(Entry(0, 0, 2), 0x0001FFFBu);
  const COptionSliderDef* slider = Group(rig.Interp(), 0, 0)->GetSlider(1);
  ASSERT_NE(slider, nullptr);
  // The operands name the maximum before the minimum, for the captions as well as for the limits.
  EXPECT_STREQ(slider->maxCaption, "Loud");
  EXPECT_STREQ(slider->minCaption, "Soft");
  EXPECT_EQ(slider->maximum, 100);
  EXPECT_EQ(slider->minimum, 0);
  EXPECT_EQ(slider->steps, 10);
  EXPECT_EQ(slider->pageSize, 5);
  EXPECT_EQ(slider->defaultValue, 7);
  EXPECT_EQ(slider->hasCheckBox, 1u);

  // A later run of the same definitions, the variables changed meanwhile.
  ScenarioRig again;
  again.Add("START", OnePage(std::string("LET w:40 v:0\nLET w:41 v:99\n") + sliders));
  EXPECT_FALSE(again.Run());
  // Variable 41 was set to 99, but the entry from the first run wins and brings back 7.
  EXPECT_EQ(Var(again, 41), 7);
  EXPECT_EQ(Var(again, 40), 1);
  // The low word is not sign-extended on the way back: 0xFFFB arrives as 65536 - 5 = 65531.
  EXPECT_EQ(Var(again, 43), 65531);
  EXPECT_EQ(Var(again, 42), 1);
}

TEST(OptionPageOpcode, ASliderWithoutCheckBoxKeepsItsWholeValue) {
  SaveFileFolder file;
  ScenarioRig rig;
  rig.Add("START", OnePage("LET w:50 v:3\n"
                           "OPTSLIDER b:0 b:0 b:0 b:0 \"Speed\" \"\" \"\" b:20 v:10 v:-10 v:-10 b:1 w:50 w:51\n"
                           "OPTSLIDER b:0 b:0 b:1 b:0 \"Other\" \"\" \"\" b:20 v:10 v:-10 v:65535 b:1 w:50 w:52\n"));
  EXPECT_FALSE(rig.Run());
  // Without a check box all 32 bits belong to the value, so -10 is stored as 0xFFFFFFF6 and comes
  // back with its sign. The check variable 50 holds 3 and leaves no trace in the entry.
  EXPECT_EQ(Entry(0, 0, 0), 0xFFFFFFF6u);
  EXPECT_EQ(Var(rig, 51), -10);
  // The default is taken as a signed 16-bit number.
  EXPECT_EQ(Var(rig, 52), -1);
  ScenarioRig again;
  again.Add("START", OnePage("OPTSLIDER b:0 b:0 b:0 b:0 \"Speed\" \"\" \"\" b:20 v:10 v:-10 v:0 b:1 w:50 w:51\n"));
  EXPECT_FALSE(again.Run());
  // The new default of 0 has no effect, because the entry is already set.
  EXPECT_EQ(Var(again, 51), -10);
}

TEST(OptionPageOpcode, TheRadioButtonsOfAGroupShareTheFirstOnesVariable) {
  SaveFileFolder file;
  ScenarioRig rig;
  rig.Add("START", OnePage("LET w:10 v:1\n"
                           "OPTRADIO b:0 b:0 b:0 w:10 \"A\"\nOPTRADIO b:0 b:0 b:1 w:11 \"B\"\n"
                           "OPTCHECK b:0 b:0 b:2 w:13 \"check\"\nOPTRADIO b:0 b:0 b:3 w:12 \"C\"\n"));
  EXPECT_FALSE(rig.Run());
  const COptionGroupDef* group = Group(rig.Interp(), 0, 0);
  // Slots 1 and 3 named variables 11 and 12 but are bound to 10. The check box between them does
  // not end the sharing and keeps its own variable.
  for (int slot : {0, 1, 3}) EXPECT_EQ(group->GetItem(slot)->variable, 10) << slot;
  EXPECT_EQ(group->GetItem(2)->variable, 13);
  // One row of two radios, a check box and a single radio make three runs of 10 with two gaps of
  // 10 between them, on top of the 17: 67.
  EXPECT_EQ(group->height, 17 + 10 + 10 + 10 + 10 + 10);
}

TEST(OptionPageOpcode, DefinitionsOutOfRangeOrUndefinedChangeNothing) {
  SaveFileFolder file;
  ScenarioRig rig;
  // Each refused line fails on one condition: a page number too high, a page or group not defined,
  // or group 6 and item 24, each one past the last slot. An empty caption deletes a page.
  rig.Add("START",
          "OPTPAGE b:7 \"Far\"\nOPTPAGE b:2 \"Two\"\nOPTPAGE b:2 \"\"\n"  // page 2 made and deleted again
          "OPTGROUP b:1 b:0 \"no page\"\n"
          "OPTPAGE b:0 \"Page\"\nOPTGROUP b:0 b:6 \"group 6\"\n"
          "OPTCHECK b:0 b:1 b:0 w:5 \"no group\"\n"
          "OPTGROUP b:0 b:0 \"g\"\nOPTCHECK b:0 b:0 b:24 w:5 \"item 24\"\n"
          "OPTCHECK b:5 b:0 b:0 w:5 \"page 5\"\nOPTOFF b:0 b:0 b:3\nOPTON b:9 b:0 b:0\n"
          "END\n");
  EXPECT_FALSE(rig.Run());
  const auto& pages = rig.Interp().GetOptionPageDefs();
  EXPECT_EQ(pages[2], nullptr);
  ASSERT_NE(pages[0], nullptr);
  EXPECT_STREQ(pages[0]->name, "Page");
  EXPECT_EQ(pages[0]->GetGroup(1), nullptr);
  // OPTOFF named the empty slot 3, which must not create an item there.
  for (int i = 0; i < COptionGroupDef::kItemSlots; ++i) EXPECT_FALSE(pages[0]->GetGroup(0)->HasItem(i));
  // A refused item must not touch the value table either, so every entry still has the unset
  // value.
  for (int i = 0; i < CSystemSaveFile::kOptionValueCount; ++i) ASSERT_EQ(g_systemSaveFile.GetOptionValue(i), 0xFFFFFFFFu);
  EXPECT_TRUE(rig.host.boxes.empty());
}

TEST(OptionPageOpcode, AnItemForAGroupDroppedAsTooTallDoesNothing) {
  SaveFileFolder file;
  // Five sliders make group 0 17 + 28 + 4 x 28 = 157; group 1 (17) no longer fits and goes.
  std::string lines = "OPTGROUP b:0 b:1 \"second\"\n";
  // With four sliders group 0 is 129 high, and 129 + 17 = 146 still fits the page. The fifth makes
  // it 157 + 17 = 174, over the limit of 162.
  for (int i = 0; i < 5; ++i)
    lines += "OPTSLIDER b:0 b:0 b:" + std::to_string(i) + " b:0 \"s\" \"\" \"\" b:4 v:4 v:0 v:0 b:1 w:60 w:61\n";
  lines += "OPTCHECK b:0 b:1 b:0 w:62 \"late\"\n";
  ScenarioRig rig;
  rig.Add("START", OnePage(lines));
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(Group(rig.Interp(), 0, 0)->height, 157);
  EXPECT_EQ(Group(rig.Interp(), 0, 1), nullptr);
  // The late check box finds no group, so it stores nothing and its entry stays unset.
  EXPECT_EQ(Entry(0, 1, 0), 0xFFFFFFFFu);
}

TEST(OptionPageOpcode, TheGroupCaptionIsCutAtFiftyFiveCharacters) {
  SaveFileFolder file;
  const std::string caption(64, 'c');
  ScenarioRig rig;
  rig.Add("START", "OPTPAGE b:0 \"Page\"\nOPTGROUP b:0 b:3 \"" + caption + "\"\nOPTCHECK b:0 b:3 b:0 w:1 \"after\"\nEND\n");
  EXPECT_FALSE(rig.Run());
  const COptionGroupDef* group = Group(rig.Interp(), 0, 3);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(std::string(group->name), caption.substr(0, 55));
  // The operand was read whole: the next instruction defines its item.
  EXPECT_TRUE(group->HasItem(0));
}

TEST(OptionPageOpcode, OffAndOnSwitchAnItemsEnabledState) {
  SaveFileFolder file;
  ScenarioRig rig;
  rig.Add("START", OnePage("OPTCHECK b:0 b:0 b:0 w:1 \"c\"\n"
                           "OPTSLIDER b:0 b:0 b:1 b:0 \"s\" \"\" \"\" b:4 v:4 v:0 v:0 b:1 w:2 w:3\n"
                           "OPTOFF b:0 b:0 b:0\nOPTOFF b:0 b:0 b:1\nOPTON b:0 b:0 b:1\n"));
  EXPECT_FALSE(rig.Run());
  const COptionGroupDef* group = Group(rig.Interp(), 0, 0);
  // An item starts enabled. Both are switched off and only the slider is switched on again, so the
  // two states differ at the end.
  EXPECT_EQ(group->GetItem(0)->enabled, 0u);
  EXPECT_EQ(group->GetSlider(1)->enabled, 1u);
}

TEST(OptionPageOpcode, ALoadGivesTheEntriesToTheBoundVariables) {
  SaveFileFolder file;
  ScenarioRig rig;
  // Saved with 5 and 0; the items then bind entries 2 and 1.
  rig.Add("START", OnePage("LET w:10 v:5\nSAVELOAD b:1 v:0 v:0\n"
                           "LET w:10 v:2\nOPTRADIO b:0 b:0 b:0 w:10 \"A\"\n"
                           "LET w:20 v:1\nOPTCHECK b:0 b:0 b:1 w:20 \"c\"\n"
                           "SAVELOAD b:2 v:0\n"));
  // The load continues in this scenario, so it has to exist for the run to reach an END.
  rig.Add("LOAD", "END\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_STREQ(rig.Interp().GetScenarioName(), "LOAD");
  // The load first restores the saved 5 and 0. The entries of the bound items are applied after
  // that and win, giving 2 and 1.
  EXPECT_EQ(Var(rig, 10), 2);
  EXPECT_EQ(Var(rig, 20), 1);
  g_systemSaveFile.SetOptionValue(OptionValueIndex(0, 0, 1), 0);
  // The bindings still stand after the load, so a changed entry reaches its variable by this call
  // alone.
  rig.Interp().ApplyOptionValues();
  EXPECT_EQ(Var(rig, 20), 0);
}
