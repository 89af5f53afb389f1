/*
 * Checks that the popup menu holder gives its two skip items their English texts and sets or
 * clears their check marks from a state number. The language table and resource ids are loaded
 * first, because the items are appended with empty texts and get them from the holder's calls.
 */
#include <gtest/gtest.h>

#include "data/LanguageTable.h"
#include "data/ResourceIds.h"
#include "window/PopupMenuHolder.h"

TEST(PopupMenuHolder, SkipItemsTakeTheirTextsAndChecks) {
  LoadLanguageTable(kLanguageEnglish);
  SetLanguageResourceIds(kLanguageEnglish);
  CPopupMenuHolder holder;
  holder.SetMessageSkipItem(0);  // no menu: nothing happens
  holder.menu = std::make_unique<CMenu>();
  holder.menu->AppendItem(kCommandMessageSkip, "");
  holder.menu->AppendItem(kCommandSkipRead, "");
  // popup is a plain pointer into the menu that the holder owns.
  holder.popup = holder.menu.get();

  holder.SetMessageSkipItem(0);
  EXPECT_EQ(holder.popup->ItemText(kCommandMessageSkip), "Message Skip(&M)");
  EXPECT_TRUE(holder.popup->IsChecked(kCommandMessageSkip));
  holder.SetMessageSkipItem(1);
  EXPECT_FALSE(holder.popup->IsChecked(kCommandMessageSkip));

  // The numbering differs from the message skip item: there 0 checks and 1 clears, here 1 checks
  // and 2 clears.
  holder.SetSkipReadItem(1);
  EXPECT_EQ(holder.popup->ItemText(kCommandSkipRead), "Skip Previously Read Messages(&F)");
  EXPECT_TRUE(holder.popup->IsChecked(kCommandSkipRead));
  holder.SetSkipReadItem(2);
  EXPECT_FALSE(holder.popup->IsChecked(kCommandSkipRead));
  holder.Destroy();
  EXPECT_EQ(holder.popup, nullptr);
}
