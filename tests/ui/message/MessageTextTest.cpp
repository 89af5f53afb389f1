/*
 * Feeds message bytes to window 0 and checks what is typed, when the pending instruction is
 * released, and what reaches the log, the save info and the voice. Tests join text runs (0xFF,
 * text, zero) with control codes, hand them to StartMessage and then call Frame, which moves game
 * time and lets the typing advance. After a click they run a further Frame before checking the
 * text. GetShownCount counts bytes, two for each kana glyph. The log is read only in tests that
 * first set switches.logEnabled.
 */
#include <string>

#include "graphics/SurfaceText.h"
#include "ui/message/MessageRig.h"

namespace {

// The parentheses matter: with braces the compiler would try to read the two arguments as a list
// of characters.
std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// The newest log line without its leading size escape.
std::string NewestLogText(const CMessageWindow& window) {
  const std::string& text = window.GetEntry(window.GetNewestIndex()).text;
  // The escape takes four bytes. Text no longer than that comes back whole, which also keeps
  // substr from throwing on a start past the end.
  return text.size() > 4 ? text.substr(4) : text;
}

}  // namespace

// The first glyph appears with the first frame at 1010, the second at 1030, and from there one
// every 40 ms: 1070 and 1110. The steps between, such as 1060 and 1100, check that nothing is
// typed a frame early.
TEST_F(MessageTest, TypesOneGlyphPerCountdownOfGameTime) {
  window_->SetTextSpeed(40);
  StartMessage(TextRun("ABCD"));
  const struct {
    DWORD at;
    int shownUnits;
  } steps[] = {{1010, 2}, {1020, 2}, {1030, 4}, {1060, 4}, {1070, 6}, {1100, 6}, {1110, 8}};
  // Time runs on from one step to the next, so the rows must stay in ascending order.
  for (const auto& step : steps) {
    while (host_.now < step.at) Frame(10);
    EXPECT_EQ(window_->GetShownCount(), step.shownUnits) << "at " << step.at;
  }
  // Release and the idle state come in the same frame as the last glyph, while the window stays on
  // show.
  EXPECT_TRUE(InstructionReleased());
  EXPECT_EQ(window_->GetDisplayState(), CMessageWindow::kIdle);
  EXPECT_TRUE(window_->IsShown());
}

TEST_F(MessageTest, GameTimeStandsStillWhileAScreenIsOpen) {
  window_->SetTextSpeed(40);
  StartMessage(TextRun("ABCD"));
  Frame(10);
  host_.screenActive = true;
  // These 200 ms would be enough for the other three glyphs at this pace, and the host's clock
  // does advance, so the windows themselves must leave the time out.
  for (int i = 0; i < 20; ++i) Frame(10);
  EXPECT_EQ(window_->GetShownCount(), 2);
}

TEST_F(MessageTest, SpeedZeroTypesAPageAndWaitsForTheClick) {
  // Six lines of 36 glyphs fill the 584 x 134 text area at size 16.
  StartMessage(TextRun(Repeat('A', 250)));
  Frame();
  // At 16 pixels a glyph, 584 pixels hold 36 whole glyphs; six lines give 216 glyphs, or 432
  // bytes.
  EXPECT_EQ(window_->GetShownCount(), 6 * 36 * 2);
  EXPECT_EQ(window_->GetDisplayState(), CMessageWindow::kPageWait);
  EXPECT_EQ(host_.overrideCursor, 0);
  EXPECT_FALSE(InstructionReleased());
  // A second frame without a click shows that the wait does not run out by itself.
  Frame();
  EXPECT_EQ(window_->GetDisplayState(), CMessageWindow::kPageWait);

  Click();
  EXPECT_EQ(host_.overrideCursor, CFakeMessageHost::kNoOverride);
  EXPECT_EQ(host_.acknowledgedClicks, 1);
  EXPECT_FALSE(host_.mouseCaptured);
  Frame();
  // The count starts again with the new page: 250 - 216 leaves 34 glyphs, or 68 bytes.
  EXPECT_EQ(window_->GetShownCount(), (250 - 216) * 2);
  EXPECT_TRUE(InstructionReleased());
}

TEST_F(MessageTest, AClickWhileTypingTypesTheRestOfThePageAtOnce) {
  window_->SetTextSpeed(40);
  StartMessage(TextRun(Repeat('A', 10)));
  Frame(10);
  ASSERT_EQ(window_->GetShownCount(), 2);
  Click();
  // The click switches the pacing off at once, before another frame has run.
  EXPECT_FALSE(window_->IsPaced());
  Frame(10);  // the countdown of the first glyph still runs out
  Frame(10);
  EXPECT_EQ(window_->GetShownCount(), 20);
  EXPECT_TRUE(InstructionReleased());
}

TEST_F(MessageTest, AReleaseOutsideTheClientAreaLeavesThePageWait) {
  StartMessage(TextRun("A") + std::vector<BYTE>{2} + TextRun("B"));
  Frame();
  ASSERT_EQ(window_->GetDisplayState(), CMessageWindow::kPageWait);
  set_.OnLButtonDown(MK_LBUTTON, 100, 100);
  EXPECT_TRUE(host_.mouseCaptured);
  // Both coordinates lie outside the 800 x 600 client area. The capture is given up all the same,
  // but the release does not count as a click, so the message goes on waiting.
  set_.OnLButtonUp(0, -5, 700);
  EXPECT_FALSE(host_.mouseCaptured);
  EXPECT_EQ(window_->GetDisplayState(), CMessageWindow::kPageWait);
  Click();
  Frame();
  // Code 2 waits without starting a new page: A and B count together as 4 bytes, unlike the full
  // page above, where the count starts again.
  EXPECT_EQ(window_->GetShownCount(), 4);
  EXPECT_TRUE(InstructionReleased());
}

// The same bytes stop at a page wait without skip mode; here a single frame runs past code 2 to
// the end with no click.
TEST_F(MessageTest, ClickWaitCodeIsSkippedWhileSkipping) {
  rig_.interpreter->SetSkipMode(1);
  StartMessage(TextRun("A") + std::vector<BYTE>{2} + TextRun("B"));
  Frame();
  EXPECT_TRUE(InstructionReleased());
}

TEST_F(MessageTest, AClickOverTheVoiceTurnsOffTheClickWaits) {
  window_->SetTextSpeed(40);
  StartMessage(TextRun("AB") + std::vector<BYTE>{2} + TextRun("C"));
  Frame(10);
  host_.voicePlaying = true;
  // The press alone does it; no release follows and no frame runs before the check.
  set_.OnLButtonDown(MK_LBUTTON, 100, 100);
  EXPECT_FALSE(window_->AreClickWaitsEnabled());
  // 200 ms leave room for B and C at 40 ms each, so a message still pending afterwards would be
  // stuck at code 2.
  for (int i = 0; i < 20; ++i) Frame(10);
  EXPECT_TRUE(InstructionReleased());
}

TEST_F(MessageTest, EndCodeHidesTheWindowAndKeepsTheSaveInfo) {
  rig_.interpreter->SetSaveInfoText("before");
  // Code 5 stands between two runs: it ends the message there, and the AB typed before it does not
  // reach the save info.
  StartMessage(TextRun("AB") + std::vector<BYTE>{5} + TextRun("CD"));
  Frame();
  EXPECT_TRUE(InstructionReleased());
  EXPECT_FALSE(window_->IsShown());
  EXPECT_EQ(window_->GetDisplayState(), CMessageWindow::kIdle);
  EXPECT_EQ(SaveInfoText(), "before");
  EXPECT_EQ(set_.GetWindowState(0), 0);
}

TEST_F(MessageTest, MessageOfOnlyCodesLeavesTheSaveInfo) {
  rig_.interpreter->SetSaveInfoText("before");
  // There is no 0xFF run in these bytes, so no text is typed that could replace the saved one.
  StartMessage({3, 7, 1, 0});
  Frame();
  EXPECT_TRUE(InstructionReleased());
  EXPECT_EQ(SaveInfoText(), "before");
}

TEST_F(MessageTest, SaveInfoTakesTheFirst79BytesWithoutTheLeadingSpace) {
  host_.switches.messageToSaveTitle = true;
  StartMessage(TextRun(" " + Repeat('A', 60)));
  Frame();
  // 79 bytes typed: the space and 38 glyphs and a half; the space is dropped.
  const std::string typed = Glyphs(" " + Repeat('A', 39)).substr(0, 79);
  EXPECT_EQ(SaveInfoText(), typed.substr(2));
  EXPECT_EQ(SaveInfoTitle(), typed.substr(2));
}

TEST_F(MessageTest, LeadingSpacesDroppedByHowTheMessageEnded) {
  const struct {
    std::vector<BYTE> bytes;
    std::string saved;
  } cases[] = {
      {TextRun("  AB"), Glyphs(" AB")},
      {TextRun("  AB") + std::vector<BYTE>{7, 0}, Glyphs("AB")},
  };
  for (const auto& c : cases) {
    StartMessage(c.bytes);
    Frame();
    EXPECT_EQ(SaveInfoText(), c.saved);
    // The title stays empty because messageToSaveTitle is off here, unlike in the test before.
    EXPECT_EQ(SaveInfoTitle(), "");
  }
}

TEST_F(MessageTest, NumbersAreTypedInTheLanguagesDigits) {
  host_.switches.logEnabled = true;
  // SetVariable needs variables to exist, so a short script allocates them before any message is
  // typed.
  rig_.Add("START", "VARALLOC w:10\nEND\n");
  rig_.Run(3);
  ASSERT_NE(rig_.interpreter->GetVariables(), nullptr);
  const std::string minus = "\x81\x7C";
  const std::string zero = "\x82\x4F";
  const std::string space = "\x81\x40";
  const struct {
    LONG value;
    BYTE width;
    BYTE zeroPadding;
    std::string typed;
  } cases[] = {
      {-5, 3, 1, minus + zero + zero + "\x82\x54"},
      {-5, 3, 0, minus + space + space + "\x82\x54"},
      {42, 1, 0, "\x82\x53\x82\x51"},
      {0, 0, 0, zero},
  };
  for (const auto& c : cases) {
    rig_.interpreter->SetVariable(3, c.value);
    // After code 10 come the variable's number, low byte first (3, 0), then the width and the zero
    // padding flag.
    StartMessage({3, 10, 3, 0, c.width, c.zeroPadding});
    Frame();
    EXPECT_EQ(NewestLogText(*window_), c.typed) << c.value;
  }
}

TEST_F(MessageTest, CharacterWrapBreaksAtTheGlyphThatDoesNotFit) {
  host_.switches.logEnabled = true;
  StartMessage(TextRun(Repeat('A', 40)));
  Frame();
  // A line broken by the wrap gets its own log entry, so the full first line is the one before the
  // newest.
  const int first = window_->GetNewestIndex() - 1;
  EXPECT_EQ(window_->GetEntry(first).text.substr(4), Glyphs(Repeat('A', 36)));
  EXPECT_EQ(NewestLogText(*window_), Glyphs(Repeat('A', 4)));
}

TEST_F(MessageTest, EnglishMovesAWordThatDoesNotFitToTheNextLine) {
  UseLanguage(kLanguageEnglish);
  SetCellTextMeasure(true);
  host_.switches.logEnabled = true;
  // 8 pixels a letter: 70 letters end at x = 576; " BBBBBBBBBB" would end at 664.
  std::string literal;
  // The 0x7F before a letter has it typed as the plain single byte instead of a kana glyph, so the
  // log below holds the letters themselves.
  for (char c : Repeat('A', 70) + " " + Repeat('B', 10)) literal += std::string("\x7F") + c;
  StartMessage(TextRun(literal));
  Frame();
  // The measure is a global switch, so it is turned off again before the test ends and later tests
  // do not inherit it.
  SetCellTextMeasure(false);
  const int first = window_->GetNewestIndex() - 1;
  // The space at the break appears in neither entry: the first line ends with the last A and the
  // next begins with the first B.
  EXPECT_EQ(window_->GetEntry(first).text.substr(4), Repeat('A', 70));
  EXPECT_EQ(NewestLogText(*window_), Repeat('B', 10));
}

TEST_F(MessageTest, HangingIndentStaysUntilCodeZero) {
  window_->SetStringSlot(4, "\x96\xBC");
  StartMessage(TextRun("AB") + std::vector<BYTE>{4, 4} + TextRun(Repeat('A', 40)) + std::vector<BYTE>{6});
  Frame();
  // The left edge is 16 and AB takes two glyphs of 16 pixels, so the indent is 48, the column
  // where the text of slot 4 begins. After code 6 the cursor stands there too.
  EXPECT_EQ(window_->GetIndentX(), 16 + 2 * 16);
  EXPECT_EQ(window_->GetCursor().x, 48);
  message_ = std::vector<BYTE>{3} + TextRun("A") + std::vector<BYTE>{0};
  // Called without BeginMessage, so the window goes on with the indent that the first bytes left
  // behind.
  window_->StartMessageText(message_.data(), static_cast<int>(message_.size()));
  Frame();
  EXPECT_EQ(window_->GetIndentX(), 16);
  // The page began at the indent, which code 0 then cancelled.
  EXPECT_EQ(window_->GetCursor().x, 48 + 16);
}

TEST_F(MessageTest, VoiceNamesAreCutAt28Bytes) {
  // The voice switch lives in the global save file, so the last line of the test puts it back to
  // 0.
  g_systemSaveFile.SetVoiceSwitch(0, 2);
  std::vector<BYTE> bytes{19};
  const std::string name = Repeat('V', 28);
  bytes.insert(bytes.end(), name.begin(), name.end());
  // The name is 30 letters long with its closing zero; the host is given only the first 28, after
  // the stop and before the play.
  bytes.insert(bytes.end(), {'V', 'V', 0});
  StartMessage(bytes + TextRun("A"));
  Frame();
  EXPECT_EQ(host_.voices, (std::vector<std::string>{"stop", "load " + name, "play"}));
  EXPECT_TRUE(InstructionReleased());
  g_systemSaveFile.SetVoiceSwitch(0, 0);
}

TEST_F(MessageTest, CutOffRunsAndOperandsEndTheMessage) {
  // Among these are a run with no closing zero, a lead byte 0x82 without its second byte and a
  // backslash with nothing after it. The length given to StartMessageText is the only bound, so
  // reading must stop there and the window go idle.
  const std::vector<BYTE> cases[] = {{0xFF, 'A', 'B'}, {1, 0, 255}, {0xFF, 0x82}, {0xFF, 0x5C}};
  for (const auto& bytes : cases) {
    rig_.Add("START", "END\n");
    StartMessage(bytes);
    Frame();
    EXPECT_EQ(window_->GetDisplayState(), CMessageWindow::kIdle);
  }
}

TEST_F(MessageTest, TwoBackslashesGiveOneAndABackslashTakesTheZero) {
  host_.switches.logEnabled = true;
  // The second run is spelled out because it holds a zero in its middle. The backslash takes that
  // zero as text, so the run goes on to D and ends at the second zero.
  StartMessage(TextRun("A\\\\B") + std::vector<BYTE>{0xFF, 'C', '\\', 0, 'D', 0});
  Frame();
  EXPECT_EQ(NewestLogText(*window_), Glyphs("A\\B") + Glyphs("C\\D"));
}

TEST_F(MessageTest, ReadMarksSwitchTheReadSkipState) {
  rig_.Add("START", "MSGFLAGS d:10\nEND\n");
  rig_.Run(3);
  window_->SetTextSpeed(40);
  rig_.interpreter->SetMessageRead(true);
  // Code 8 carries the message's number in four bytes, low byte first: here 5, the flag tested
  // below.
  const std::vector<BYTE> bytes = std::vector<BYTE>{8, 5, 0, 0, 0} + TextRun("ABCD");
  StartMessage(bytes);
  Frame();
  // Not read before: read-skip stays on, typing keeps its pace, the mark is set.
  EXPECT_EQ(rig_.interpreter->GetReadState(), 2);
  EXPECT_TRUE(rig_.interpreter->GetMessageFlags()->Test(5));
  EXPECT_EQ(window_->GetShownCount(), 2);
  StartMessage(bytes);
  Frame();
  // The same bytes again, now with flag 5 set: the state turns to 3 and all four glyphs come in
  // one frame although the speed is still 40.
  EXPECT_EQ(rig_.interpreter->GetReadState(), 3);
  EXPECT_EQ(window_->GetShownCount(), 8);
  EXPECT_TRUE(InstructionReleased());
}
