/*
 * Runs short scripts through the interpreter to check the instructions that control message
 * windows. Script installs the text, and RunGame then alternates a frame of the windows with a
 * step of the interpreter, as a game loop would. Opcode 11 serves as a probe: its text is added to
 * rig_.probes, so the probes show how far a script has come and whether an instruction before them
 * is still pending.
 */
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "platform/api/ProgramFolder.h"
#include "ui/message/MessageRig.h"

namespace {

// Loads all six images for window 0. The closing line break lets a script be appended directly.
constexpr const char* kImages = "WINIMAGES b:0 b:0 \"FRAME\" \"FRAMEMSK\" \"BUTTONS\" \"INDIC\" \"AUTO\" \"SKIP\"\n";

class MessageOpcodeTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    // Connects the interpreter to the same window set that the tests inspect; the script's window
    // instructions work through it.
    rig_.host.messageWindows = &set_;
  }

  // Game-loop passes of 1 ms: the windows' frame, then the interpreter.
  bool RunGame(int ms) {
    // The window clock is refreshed before the frame, so slides and typing see the current time.
    // The result is false as soon as the interpreter has nothing more to run, for example after
    // END, and the remaining passes are dropped.
    for (int i = 0; i < ms; ++i) {
      host_.now = timeGetTime();
      set_.UpdateAll();
      if (!rig_.Run(1)) return false;
    }
    return true;
  }

  void Script(const std::string& text) { rig_.Add("START", text); }
};

}  // namespace

TEST_F(MessageOpcodeTest, MessageStaysPendingUntilTyped) {
  Script(std::string(kImages) + "WINOPEN b:0\nSPEED b:0 v:0\nMSG b:0 \"\\xFFABCD\\0\"\n11 \"after\"\nEND\n");
  // The window slides in for 200 ms; nothing steps meanwhile.
  RunGame(100);
  EXPECT_TRUE(window_->IsSliding());
  EXPECT_EQ(rig_.probes, "");
  // 400 ms in all cover the slide and the typing, after which the script reaches its end.
  EXPECT_FALSE(RunGame(300));
  EXPECT_EQ(rig_.probes, "after");
  // Four letters at two units each.
  EXPECT_EQ(window_->GetShownCount(), 8);
  EXPECT_EQ(window_->GetPosition().y, 0);
}

TEST_F(MessageOpcodeTest, OpenWhileSkippingNeedsNoSlide) {
  rig_.interpreter->SetSkipMode(1);
  Script(std::string(kImages) + "WINOPEN b:0\n11 \"open\"\nEND\n");
  // Three passes are far fewer than the 200 ms of a slide, so the probe can only be reached if
  // there was none.
  RunGame(3);
  EXPECT_EQ(rig_.probes, "open");
  EXPECT_TRUE(window_->IsShown());
  EXPECT_FALSE(window_->IsSliding());
}

TEST_F(MessageOpcodeTest, VoiceOnlyMessageShowsNothing) {
  SetProgramFolder(folder_.str());
  auto app = std::make_unique<CGameApp>();
  app->voiceOn = 1;
  // With voice on and text off the message has nothing to type, so it must complete without
  // leaving the window busy.
  app->textOn = 0;
  Script("MSGV b:0 \"\\xFFAB\\0\"\n11 \"next\"\nEND\n");
  RunGame(3);
  EXPECT_EQ(rig_.probes, "next");
  EXPECT_EQ(window_->GetDisplayState(), CMessageWindow::kIdle);
  // The app is destroyed while the program folder is still set, and only then is the setting
  // cleared for other tests.
  app.reset();
  SetProgramFolder("");
}

TEST_F(MessageOpcodeTest, SpeedSwitchZeroTypesAtOnce) {
  // A speed other than 0 is set first, so the check below proves that the instruction changed it.
  window_->SetTextSpeed(30);
  Script("SPEED b:0 v:0\nEND\n");
  RunGame(2);
  EXPECT_EQ(window_->GetTextSpeed(), 0);
  EXPECT_FALSE(rig_.interpreter->IsTypingDelayOn());
}

TEST_F(MessageOpcodeTest, RectanglesClampAtTheScreensEdges) {
  Script("TEXTRECT b:0 v:790 v:10 v:50 v:700\nLOGRECT b:0 v:-10 v:5 v:20 v:-3\nEND\n");
  RunGame(3);
  const RECT text = window_->GetTextRect();
  EXPECT_EQ(text.left, 790);
  // The script gives left, top, width and height: 790 + 50 is cut to 800 and 10 + 700 to 600.
  EXPECT_EQ(text.right, 800);
  EXPECT_EQ(text.bottom, 600);
}

TEST_F(MessageOpcodeTest, ShowAcceptsWindowsZeroToFourAndHideAny) {
  ASSERT_TRUE(set_.LoadImages(5, "FRAME", nullptr, nullptr, nullptr, nullptr, nullptr));
  set_.BeginMessage(5);
  Script("SHOWWIN v:5\n11 \"shown\"\nHIDEWIN v:5\nEND\n");
  // Points the checks at window 5 in place of the fixture's usual window.
  window_ = set_.Window(5);
  ASSERT_TRUE(window_->IsVisible());
  RunGame(2);
  EXPECT_EQ(rig_.probes, "shown");
  RunGame(1);
  // The window counts as not visible from the moment it starts to slide out, while the slide is
  // still running.
  EXPECT_FALSE(window_->IsVisible());
  EXPECT_TRUE(window_->IsSliding());
  EXPECT_EQ(set_.GetWindowState(5), 2);
}

TEST_F(MessageOpcodeTest, BlockLinesCompleteAndTheBlockStaysPending) {
  set_.BeginMessage(0);
  Script("BLOCK b:0 b:3 \"\\xFFA\\0\"\n11 \"line\"\nBLOCK b:0 b:0 \"\\x12\\0\"\n11 \"block\"\nEND\n");
  RunGame(3);
  EXPECT_EQ(rig_.probes, "line");
  EXPECT_EQ(window_->GetDisplayState(), CMessageWindow::kBlockTyping);
  RunGame(20);
  EXPECT_EQ(rig_.probes, "lineblock");
}

TEST_F(MessageOpcodeTest, ImagesWithOnlyTheFrame) {
  Script("WINIMAGES b:1 b:0 \"FRAME\"\nEND\n");
  RunGame(2);
  CMessageWindow* window = set_.Window(1);
  // Leaving out the other five images still gives a loaded window, sized by its frame.
  EXPECT_TRUE(window->IsLoaded());
  EXPECT_EQ(window->GetSize().cx, kFrameWidth);
  set_.BeginMessage(1);
  EXPECT_TRUE(window->IsShown());
  EXPECT_FALSE(window->IsActive());
}

TEST_F(MessageOpcodeTest, ChoiceClickStoresTheItemAndReleasesTheWait) {
  Script("VARALLOC w:8\nBEGINCHOICE b:0 v:2 b:2\n"
         "ADDCHOICE b:0 b:0 v:0 v:0 v:100 v:20 \"\\x82\\x60\"\n"
         "ADDCHOICE b:0 b:1 v:0 v:30 v:100 v:20 \"\\x82\\x61\"\n"
         "CHOICERESULT b:0 w:5 b:0\n11 \"chosen\"\nEND\n");
  // Enough passes to get through the set-up and into CHOICERESULT, which waits because its last
  // operand is 0.
  RunGame(6);
  EXPECT_EQ(window_->GetChoiceWaitMode(), 1);
  EXPECT_EQ(rig_.probes, "");
  // Item 1 lies at (16, 46)..(116, 66) of the window at (0, 0).
  set_.OnLButtonDown(MK_LBUTTON, 50, 50);
  set_.OnLButtonUp(0, 50, 50);
  EXPECT_EQ(rig_.interpreter->GetVariables()->Get(5), 1);
  // The wait is over once the click has stored item 1 in variable 5, so the script moves on to the
  // probe.
  RunGame(2);
  EXPECT_EQ(rig_.probes, "chosen");
}
