#include <gtest/gtest.h>

#include "save/OptionValues.h"
#include "save/SystemSaveFile.h"
#include "save/VariableTable.h"
#include "support/TempFolder.h"

TEST(OptionValues, EntriesOverrideTheBoundVariables) {
  TempFolder folder;
  CSystemSaveFile file;
  ASSERT_TRUE(file.Open((folder.SystemPath() + "ZORBALUN.SAV").c_str()));
  EXPECT_EQ(OptionValueIndex(4, 5, 23), 719);
  EXPECT_EQ(OptionValueIndex(5, 0, 0), -1);
  EXPECT_EQ(OptionValueIndex(0, 0, 24), -1);

  file.SetOptionValue(OptionValueIndex(0, 0, 1), 3);            // selected radio
  file.SetOptionValue(OptionValueIndex(1, 2, 0), 0x0001FFFBu);  // slider with check box: -5, checked
  file.SetOptionValue(OptionValueIndex(1, 2, 1), 0xFFFF0007u);  // check state -1 in the high half
  file.SetOptionValue(OptionValueIndex(2, 0, 0), 0xFFFFFFF6u);  // plain slider: -10, all 32 bits
  file.SetOptionValue(OptionValueIndex(3, 1, 4), 1);            // check box
  const OptionItemBinding items[] = {
      {0, 0, 0, OptionItemKind::radio, false, 10, 0},     // unset: variable kept
      {0, 0, 1, OptionItemKind::radio, false, 10, 0},
      {1, 2, 0, OptionItemKind::slider, true, 11, 12},
      {1, 2, 1, OptionItemKind::slider, true, 13, 14},
      {2, 0, 0, OptionItemKind::slider, false, 15, 0},
      {3, 1, 4, OptionItemKind::checkBox, false, 16, 0},
      {3, 1, 5, OptionItemKind::checkBox, false, 17, 0},  // unset check box: takes the entry as it is
      {7, 0, 0, OptionItemKind::checkBox, false, 18, 0},  // no such page
  };
  CVariableTable variables;
  variables.Fill(0, 20, 99);
  ApplyOptionValues(file, items, &variables);
  const struct { LONG variable, value; } expected[] = {
      {10, 3}, {11, 65531}, {12, 1}, {13, 7}, {14, -1}, {15, -10}, {16, 1}, {17, -1}, {18, 99}};
  for (const auto& e : expected) EXPECT_EQ(variables.Get(e.variable), e.value) << e.variable;
  ApplyOptionValues(file, items, nullptr);  // no table: nothing to do
}
