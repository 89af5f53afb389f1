/*
 * Checks the message log, from the stored lines up to the viewer that pages through them. Appended
 * text collects in an entry until a line break ends it, and MarkBlockStart divides the entries
 * into pages. LayoutLog works out the pages, which the viewer then turns by key, wheel or click.
 * The tests mostly fill the log directly; the last one feeds it by typing a message.
 */
#include <string>

#include "platform/api/VirtualKeys.h"
#include "ui/message/MessageRig.h"

namespace {

class MessageLogTest : public MessageTest {
 protected:
  // `pages` blocks of one line each, as new pages mark them.
  void AddPages(int pages) {
    for (int i = 0; i < pages; ++i) {
      window_->AppendLog(("P" + std::to_string(i) + "\n").c_str(), 16, false, 0);
      window_->MarkBlockStart();
    }
  }
  std::string Label(int number, int total) const {
    // Room for a label of five double-byte characters, 10 bytes, with its closing zero.
    char text[16] = {};
    window_->FormatPageLabel(number, total, text);
    return text;
  }
};

}  // namespace

TEST_F(MessageLogTest, LinesCarryTheirSizeEscapes) {
  window_->AppendLog("ab", 16, false, 0);
  window_->AppendLog("c", 20, true, 0);
  window_->AppendLog("d\n", 120, false, 0);
  // Each piece is stored as a tab, two digits of size, one digit for the flag and the text. A size
  // above 99 is written as 99, so 120 becomes 990 with the flag off, while the line height keeps
  // the real size. The line break is not stored.
  EXPECT_EQ(window_->GetEntry(0).text, "\t160ab\t201c\t990d");
  // The line height follows the size once it is no longer 12.
  EXPECT_EQ(window_->GetEntry(0).lineHeight, 120);
}

// The log is a ring of 512 entries. L512 overwrites entry 0, and entry 1 becomes the open line for
// the next text, so the oldest line left is L2 in entry 2.
TEST_F(MessageLogTest, The513thLineTakesThePlaceOfTheOldest) {
  for (int i = 0; i < 513; ++i) window_->AppendLog(("L" + std::to_string(i) + "\n").c_str(), 12, false, 0);
  EXPECT_EQ(window_->GetEntry(0).text, "\t120L512");
  EXPECT_EQ(window_->GetNewestIndex(), 1);
  EXPECT_EQ(window_->GetOldestIndex(), 2);
  EXPECT_EQ(window_->GetEntry(2).text, "\t120L2");
}

TEST_F(MessageLogTest, EmptyBlocksMakeNoPage) {
  AddPages(3);
  window_->AppendLog("\n", 16, false, 0);
  window_->MarkBlockStart();
  AddPages(1);
  window_->LayoutLog();
  // Four pages of text before the newest start; the empty block made none.
  EXPECT_EQ(window_->GetLastPage(), 3);
  EXPECT_EQ(window_->GetPageOffset(), 0);
}

TEST_F(MessageLogTest, OnlyThe99PagesBeforeTheNewestCanBeViewed) {
  AddPages(120);
  window_->LayoutLog();
  // Pages count from 0, so 98 is the 99th. The offset is the number of older pages passed over:
  // 120 - 99 = 21.
  EXPECT_EQ(window_->GetLastPage(), 98);
  EXPECT_EQ(window_->GetPageOffset(), 21);
}

TEST_F(MessageLogTest, PageLabels) {
  EXPECT_EQ(Label(1, 3), "\x81\x40\x82\x50\x81\x5E\x81\x40\x82\x52");
  EXPECT_EQ(Label(112, 100), "\x82\x50\x82\x51\x81\x5E\x81\x40\x82\x4F");
  window_->SetPageLabel(0xFF, 0, 12, true, 0, 0);
  EXPECT_EQ(Label(1, 3), " 1/ 3");
  // In English the label takes the single-byte form even with the flag off, which needed the flag
  // before. Both numbers are padded to two places.
  UseLanguage(kLanguageEnglish);
  window_->SetPageLabel(0xFF, 0, 12, false, 0, 0);
  EXPECT_EQ(Label(7, 42), " 7/42");
}

TEST_F(MessageLogTest, ContentNeedsTwoStretchesOfText) {
  EXPECT_FALSE(window_->HasContent());
  // A start's own text counts for the stretch it closes, so the text of the
  // newest page never does.
  AddPages(2);
  EXPECT_FALSE(window_->HasContent());
  // The third start closes a second stretch that has text, which is what HasContent asks for.
  AddPages(1);
  EXPECT_TRUE(window_->HasContent());
  window_->ClearLog();
  EXPECT_FALSE(window_->HasContent());
}

TEST_F(MessageLogTest, KeysTurnPagesAndCloseAfterTheLast) {
  window_->BeginMessage();
  AddPages(4);
  // Opened with true, the viewer starts at the oldest page, so there are pages ahead to turn to.
  ASSERT_TRUE(set_.OpenLog(true));
  EXPECT_TRUE(set_.IsLogOpen());
  EXPECT_EQ(window_->GetCurrentPage(), 0);
  set_.OnLogKey(VK_DOWN);
  set_.OnLogKey(VK_NEXT);
  EXPECT_EQ(window_->GetCurrentPage(), 2);
  set_.OnLogKey(VK_UP);
  EXPECT_EQ(window_->GetCurrentPage(), 1);
  set_.OnLogKey(VK_HOME);
  EXPECT_EQ(window_->GetCurrentPage(), 0);
  // -120 is one wheel notch towards the user. Three notches go from page 0 to page 3, the last of
  // four, and only a further one closes the log.
  for (int i = 0; i < 3; ++i) set_.OnLogMouseWheel(-120);
  EXPECT_EQ(window_->GetCurrentPage(), 3);
  EXPECT_TRUE(set_.IsLogOpen());
  set_.OnLogMouseWheel(-120);
  EXPECT_FALSE(set_.IsLogOpen());
  EXPECT_EQ(host_.logClosings, 1);
}

TEST_F(MessageLogTest, HomeOnASinglePageDoesNothing) {
  window_->BeginMessage();
  AddPages(1);
  ASSERT_TRUE(set_.OpenLog(false));
  ASSERT_EQ(window_->GetLastPage(), 0);
  // With one page the first is also the last, and Home must not be taken for a turn past the end.
  set_.OnLogKey(VK_HOME);
  EXPECT_TRUE(set_.IsLogOpen());
}

TEST_F(MessageLogTest, AClickOnTheLastPageClosesOnTheRelease) {
  window_->BeginMessage();
  AddPages(3);
  ASSERT_TRUE(set_.OpenLog(false));
  // A click at this point leaves the log open. The one at (100, 300) closes it, but only on the
  // release, so the button is not still down when the log goes.
  set_.OnLogLButtonDown(900, 700);
  set_.OnLogLButtonUp(900, 700);
  EXPECT_TRUE(set_.IsLogOpen());
  set_.OnLogLButtonDown(100, 300);
  EXPECT_TRUE(set_.IsLogOpen());
  set_.OnLogLButtonUp(100, 300);
  EXPECT_FALSE(set_.IsLogOpen());
}

TEST_F(MessageLogTest, TypedTextFeedsTheLogWithPagesAsBlocks) {
  // Must be set before the message starts, as the text is logged while it types.
  host_.switches.logEnabled = true;
  StartMessage(TextRun("AB") + std::vector<BYTE>{6} + TextRun("CD") + std::vector<BYTE>{3} + TextRun("EF"));
  Frame();
  // No line break follows EF, so its entry is still the open one. Codes 6 and 3 each ended an
  // entry, which puts CD and AB just before it.
  const int newest = window_->GetNewestIndex();
  EXPECT_EQ(window_->GetEntry(newest).text, "\t160" + Glyphs("EF"));
  EXPECT_TRUE(window_->GetEntry(newest).blockStart);
  EXPECT_EQ(window_->GetEntry(newest - 1).text, "\t160" + Glyphs("CD"));
  EXPECT_EQ(window_->GetEntry(newest - 2).text, "\t160" + Glyphs("AB"));
}
