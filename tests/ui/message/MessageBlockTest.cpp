/*
 * Drives the block mode of the message window, in which several lines type at the same time. A
 * test shows the window with BeginMessage, hands over the lines and then starts the control
 * stream; from there each frame advances the typing, and a click turns a full page. Progress is
 * read from the shown count, the display state and the release of the waiting instruction. The
 * last test stands apart and covers the voice lists.
 */
#include <string>
#include <vector>

#include "ui/message/MessageRig.h"

namespace {

class MessageBlockTest : public MessageTest {
 protected:
  // The bytes are copied into the fixture first, so the pointer given to the window outlives the
  // caller's temporary. The line must be below kBlockLineCount, as it also indexes lines_.
  void SetLine(int line, const std::vector<BYTE>& bytes) {
    lines_[line] = bytes;
    window_->SetBlockLine(lines_[line].data(), static_cast<int>(lines_[line].size()), line);
  }
  void Start(const std::vector<BYTE>& stream) {
    stream_ = stream;
    window_->StartBlock(stream_.data(), static_cast<int>(stream_.size()));
  }

  std::vector<BYTE> lines_[CMessageWindow::kBlockLineCount];
  std::vector<BYTE> stream_;
};

}  // namespace

// A glyph counts as two units, so one step of both lines adds 4, and all six glyphs make 12.
TEST_F(MessageBlockTest, LinesTypeSideBySideOneGlyphPerPace) {
  window_->BeginMessage();
  window_->SetTextSpeed(2);
  SetLine(1, TextRun("ABC"));
  SetLine(2, TextRun("DEF"));
  Start({18, 0});
  // Code 18 starts the lines; then two frames of countdown before each step.
  const int expected[] = {0, 0, 0, 4, 4, 4, 8, 8, 8, 12};
  for (int units : expected) {
    Frame();
    EXPECT_EQ(window_->GetShownCount(), units);
  }
  // The loop is bounded, so a block that never ends fails the test instead of hanging it.
  for (int i = 0; i < 12 && !InstructionReleased(); ++i) Frame();
  EXPECT_TRUE(InstructionReleased());
  EXPECT_EQ(window_->GetDisplayState(), CMessageWindow::kIdle);
}

TEST_F(MessageBlockTest, ALineAtTheRightEdgeWaitsAndTheClickTurnsThePage) {
  window_->BeginMessage();
  window_->SetTextRect(16, 16, 80, 150);
  SetLine(1, TextRun("ABCDEF"));
  SetLine(2, TextRun("GHIJKL"));
  Start({18, 0});
  Frame();
  Frame();
  // 16 units are eight glyphs: four of the six on each line fit before the right edge.
  EXPECT_EQ(window_->GetShownCount(), 16);
  EXPECT_EQ(window_->GetDisplayState(), CMessageWindow::kBlockWait);
  EXPECT_EQ(host_.overrideCursor, 0);
  Click();
  EXPECT_EQ(window_->GetDisplayState(), CMessageWindow::kBlockTyping);
  Frame();
  // The page was turned: only the last two glyphs of each line are shown.
  EXPECT_EQ(window_->GetShownCount(), 8);
  for (int i = 0; i < 5 && !InstructionReleased(); ++i) Frame();
  EXPECT_TRUE(InstructionReleased());
}

TEST_F(MessageBlockTest, SkippingTurnsThePageAtEveryWait) {
  rig_.interpreter->SetSkipMode(1);
  window_->BeginMessage();
  window_->SetTextRect(16, 16, 80, 150);
  SetLine(1, TextRun("ABCDEF"));
  Start({18, 0});
  for (int i = 0; i < 8 && !InstructionReleased(); ++i) {
    Frame();
    // Checked after each frame, because a wait that lasted even one frame would show here; no
    // click is ever sent.
    EXPECT_NE(window_->GetDisplayState(), CMessageWindow::kBlockWait);
  }
  EXPECT_TRUE(InstructionReleased());
}

// BeginMessage is not called, so the window is not shown and the block must not keep the script
// waiting.
TEST_F(MessageBlockTest, ABlockInAWindowNotShownIsReleasedAtOnce) {
  Start({18, 0});
  EXPECT_TRUE(InstructionReleased());
  EXPECT_EQ(window_->GetDisplayState(), CMessageWindow::kIdle);
}

TEST_F(MessageBlockTest, AStreamEndingWithTheStartCodeEndsBeforeAnyLineTypes) {
  window_->BeginMessage();
  SetLine(1, TextRun("ABC"));
  // Unlike the {18, 0} of the other tests, nothing follows the start code here.
  Start({18});
  Frame();
  Frame();
  EXPECT_TRUE(InstructionReleased());
  EXPECT_EQ(window_->GetShownCount(), 0);
}

TEST_F(MessageBlockTest, LinesAboveTheTableAreIgnored) {
  window_->BeginMessage();
  const std::vector<BYTE> bytes = TextRun("A");
  // Calls the window directly, since SetLine would index lines_ far past its end with 200.
  window_->SetBlockLine(bytes.data(), static_cast<int>(bytes.size()), 200);
  Start({18, 0});
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_TRUE(InstructionReleased());
}

// A name is matched against the prefixes of the lists, and the switch of the matching list
// decides. A name that matches none, such as DOG1, follows the default character: on with 3, off
// with 1.
TEST_F(MessageBlockTest, VoiceListsDecideByPrefixAndSwitch) {
  g_systemSaveFile.SetVoiceSwitch(3, 2);
  window_->AddVoicePrefix(1, "AKI");
  window_->AddVoicePrefix(3, "BEN");
  window_->AddVoicePrefix(4, "LONGERNAME");
  window_->AddVoicePrefix(4, "CAT");
  EXPECT_FALSE(window_->IsVoiceEnabled("AKI001"));
  EXPECT_TRUE(window_->IsVoiceEnabled("BEN002"));
  // List 4's first prefix is longer than the name: the list is not searched further.
  window_->SetDefaultVoiceCharacter(3);
  EXPECT_TRUE(window_->IsVoiceEnabled("CAT1"));
  EXPECT_TRUE(window_->IsVoiceEnabled("DOG1"));
  window_->SetDefaultVoiceCharacter(1);
  EXPECT_FALSE(window_->IsVoiceEnabled("DOG1"));
  EXPECT_FALSE(window_->IsVoiceEnabled(nullptr));
  // The save file object is global, so the switch is put to 0 to keep the value 2 from reaching
  // other tests.
  g_systemSaveFile.SetVoiceSwitch(3, 0);
}
