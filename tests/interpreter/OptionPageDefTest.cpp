// The option page model: group heights from the kinds of their items, and the
// rule that drops the groups that do not fit a page.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "interpreter/OptionPageDef.h"

namespace {

// One item per character from slot 0: R radio, C check box, S slider, '.' empty.
void Fill(COptionGroupDef& group, const std::string& kinds) {
  // Items go straight into their slots, past the opcodes and their checks, so a string must not be
  // longer than the group has slots.
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const auto slot = static_cast<WORD>(i);
    COptionItemDef button;
    switch (kinds[i]) {
      case 'R': button.InitRadio("r", slot, 1); group.items[i] = button; break;
      case 'C': button.InitCheckBox("c", slot, 1); group.items[i] = button; break;
      // The last three arguments are the check variable, the value variable and whether the slider
      // has a check box.
      case 'S': group.items[i] = COptionSliderDef("s", "lo", "hi", slot, 4, 0, 8, 2, 0, 2, 3, false); break;
      default: break;
    }
  }
  // Writing to the slots directly leaves the height stale until it is recomputed here.
  group.UpdateHeight();
}

SHORT HeightOf(const std::string& kinds) {
  COptionGroupDef group("g");
  Fill(group, kinds);
  return group.height;
}

// A group standing for one of the given height.
void PutGroupOfHeight(COptionPageDef& page, SHORT slot, SHORT height) {
  page.groups[slot] = std::make_unique<COptionGroupDef>("g");
  // The height is set by hand and matches no items. The group's own UpdateHeight would replace it,
  // so only the page's height may be updated afterwards.
  page.groups[slot]->height = height;
}

std::vector<int> GroupSlotsLeft(const COptionPageDef& page) {
  std::vector<int> left;
  for (int g = 0; g < COptionPageDef::kGroupSlots; ++g)
    if (page.GetGroup(g)) left.push_back(g);
  return left;
}

}  // namespace

TEST(OptionGroupDef, HeightFollowsTheKindsOfTheItems) {
  // The numbers follow one sum. An empty group takes 17. Neighbouring buttons of one kind form
  // rows of three, and n rows take 15n - 5. Each slider takes 28, and 10 separates runs of
  // different kinds. So RSR is 17 + 10 + 10 + 28 + 10 + 10 = 85, and ten check boxes in four rows
  // are 17 + 55 = 72. Empty slots neither break a run nor use a place in a row.
  const struct {
    const char* kinds;
    SHORT height;
  } cases[] = {
      {"", 17},     {"R", 27},     {"RRRR", 42},   {"RRRRRR", 42}, {"RRRRRRR", 57}, {"S", 45},
      {"SS", 73},   {"RS", 65},    {"SR", 65},     {"RRCC", 47},   {"R..R", 27},    {"RSR", 85},
      {"CCCCCCCCCC", 72},
  };
  for (const auto& c : cases) EXPECT_EQ(HeightOf(c.kinds), c.height) << '"' << c.kinds << '"';
}

TEST(OptionGroupDef, DeletingAnItemRecomputesTheHeight) {
  COptionGroupDef group("g");
  Fill(group, "RS");
  // The slider takes its 28 and the gap of 10 with it: 65 - 38 = 27.
  group.DeleteItem(1);
  EXPECT_EQ(group.height, 27);
  EXPECT_FALSE(group.HasItem(1));
  group.DeleteItem(24);  // outside the slots: nothing
  group.DeleteItem(-1);
  EXPECT_EQ(group.ItemType(0), COptionItemDef::kRadio);
}

TEST(OptionGroupDef, CaptionsAreCutToTheirField) {
  const std::string caption(64, 'x');
  COptionGroupDef group(caption.c_str());
  // strlen can stop at 55 only if a terminating zero follows the last character kept.
  EXPECT_EQ(std::strlen(group.name), 55u);
  COptionPageDef page(std::string(40, 'p').c_str());
  EXPECT_EQ(std::strlen(page.name), 33u);
}

TEST(OptionPageDef, GroupsPastTheLimitAreDroppedWithEveryLaterGroup) {
  // The limit is 162: 100 + 62 just fits, while 163 alone does not. In the second case 100 + 70 is
  // too much, and the group of 20 goes as well, although 100 + 20 would fit. The page height is
  // the sum of the groups that stay.
  const struct {
    std::vector<SHORT> heights;  // slot by slot, 0 for an empty slot
    std::vector<int> left;
    SHORT pageHeight;
  } cases[] = {
      {{80, 80, 10}, {0, 1}, 160},
      {{100, 70, 20}, {0}, 100},
      {{100, 62}, {0, 1}, 162},
      {{100, 0, 0, 62}, {0, 3}, 162},     // empty slots between groups are skipped
      {{163}, {}, 0},
      {{17, 17, 17, 17, 17, 17}, {0, 1, 2, 3, 4, 5}, 102},
  };
  for (const auto& c : cases) {
    COptionPageDef page("page");
    for (std::size_t g = 0; g < c.heights.size(); ++g)
      if (c.heights[g]) PutGroupOfHeight(page, static_cast<SHORT>(g), c.heights[g]);
    page.UpdateHeight();
    EXPECT_EQ(GroupSlotsLeft(page), c.left) << c.heights.size() << " groups from " << c.heights[0];
    EXPECT_EQ(page.height, c.pageHeight);
  }
}

TEST(OptionPageDef, SetGroupReplacesAGroupWithAllItsItems) {
  COptionPageDef page("page");
  page.SetGroup(2, "first");
  Fill(*page.groups[2], "RRS");
  page.UpdateHeight();
  // 17 + 10 for the radio row + 10 between the kinds + 28 for the slider.
  EXPECT_EQ(page.height, 65);
  page.SetGroup(2, "second");
  ASSERT_NE(page.GetGroup(2), nullptr);
  EXPECT_STREQ(page.GetGroup(2)->name, "second");
  EXPECT_FALSE(page.GetGroup(2)->HasItem(0));
  // SetGroup has brought the page height up to date itself; 17 is a group without items.
  EXPECT_EQ(page.height, 17);
  // The slots run from 0 to 5, so 6 is the first one outside.
  page.SetGroup(6, "outside");
  EXPECT_EQ(page.GetGroup(6), nullptr);
}

TEST(OptionPageDef, BindingsListEveryItemOfEveryDefinedPage) {
  OptionPageDefs pages;
  pages[3] = std::make_unique<COptionPageDef>("p");
  pages[3]->SetGroup(4, "g");
  COptionGroupDef& group = *pages[3]->groups[4];
  COptionItemDef check;
  check.InitCheckBox("c", 0, 21);
  group.items[0] = check;
  group.items[5] = COptionSliderDef("s", "lo", "hi", 5, 4, 0, 8, 2, 0, 30, 31, true);
  const std::vector<OptionItemBinding> bindings = CollectOptionBindings(pages);
  ASSERT_EQ(bindings.size(), 2u);
  // The value table is laid out by page, then group, then item, with 6 groups to a page and 24
  // items to a group: (3 * 6 + 4) * 24 = 528 for slot 0.
  EXPECT_EQ(OptionValueIndex(bindings[0].page, bindings[0].group, bindings[0].item), (3 * 6 + 4) * 24);
  EXPECT_EQ(bindings[0].kind, OptionItemKind::checkBox);
  EXPECT_EQ(bindings[0].variable, 21);
  EXPECT_EQ(bindings[1].item, 5);
  EXPECT_EQ(bindings[1].kind, OptionItemKind::slider);
  EXPECT_TRUE(bindings[1].hasCheckBox);
  // For a slider the plain variable holds the value, and the check box has a variable of its own.
  EXPECT_EQ(bindings[1].variable, 31);
  EXPECT_EQ(bindings[1].checkVariable, 30);
}
