// Click waits driven by scripted input on the virtual clock: which release
// ends a wait and when, the auto-advance deadline and its restart, the voice's
// end, skipping, the windows put away, the load command's early release, the
// cursors shown and the confirmation question.
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "interpreter/InputRig.h"
#include "platform/api/ProgramFolder.h"
#include "save/SystemSaveFile.h"
#include "support/TempFolder.h"

namespace {

// The wait begins at 20 ms; "A" runs on the pass the wait ends.
constexpr const char* kClickWait = "TIMER v:20\nWAITTIMER\nWAITCLICK b:1 v:0\n11 \"A\"\nEND\n";
constexpr const char* kClickOnlyWait = "TIMER v:20\nWAITTIMER\nWAITCLICK b:0 v:0\n11 \"A\"\nEND\n";

class ClickWaitTest : public ::testing::Test {
 protected:
  ~ClickWaitTest() override { g_systemSaveFile.SetSetting(CSystemSaveFile::autoAdvanceSpeed, 0); }

  // Runs up to the pass where the wait has begun.
  void Begin(const char* scenario) {
    rig.Add("START", scenario);
    ASSERT_TRUE(rig.RunPasses(21));
    ASSERT_LE(rig.Interp().GetPendingOpcode(), CScenarioInterpreter::kClickWait);
  }

  InputRig rig;
};

struct ReleaseCase {
  const char* name;
  const char* events;
  long endsAt;  // -1: the wait is still on at 2000 ms
};
void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }

class ClickReleaseTest : public ClickWaitTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ClickReleaseTest, EndsOnTheReleaseOfAPressItSaw) {
  const ReleaseCase& c = GetParam();
  rig.Add("START", kClickWait);
  rig.Events(c.events);
  EXPECT_EQ(rig.RunToProbe(2000), c.endsAt);
}

INSTANTIATE_TEST_SUITE_P(
    Releases, ClickReleaseTest,
    ::testing::Values(
        ReleaseCase{"left_button", "50 ldown 10 10\n60 lup 10 10\n", 60},
        // The press that ended the message is still held as the wait begins.
        ReleaseCase{"button_held_from_before_the_wait", "5 ldown 10 10\n40 lup 10 10\n60 ldown 10 10\n70 lup 10 10\n",
                    70},
        ReleaseCase{"a_press_alone", "50 ldown 10 10\n", -1},
        ReleaseCase{"enter", "50 keydown RETURN\n60 keyup RETURN\n", 60},
        // Alt was down when the detector saw Enter: that release is Alt+Enter's.
        ReleaseCase{"enter_pressed_with_alt", "50 keydown RETURN\n50 keydown ALT\n55 keyup ALT\n60 keyup RETURN\n"
                                              "80 keydown RETURN\n90 keyup RETURN\n",
                    90},
        ReleaseCase{"right_button_is_no_click", "50 rdown 10 10\n60 rup 10 10\n", -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClickWaitTest, JoystickButtonOneReleaseIsAClick) {
  Begin(kClickWait);
  rig.host.joystick = 0x10;
  ASSERT_TRUE(rig.RunPasses(5));
  EXPECT_EQ(rig.probes, "");
  rig.host.joystick = 0;
  const long now = static_cast<long>(timeGetTime());
  EXPECT_EQ(rig.RunToProbe(2), now);
}

// A click shows the windows again; it must not end the wait as well.
TEST_F(ClickWaitTest, ClickWhileTheWindowsArePutAwayDoesNotCount) {
  Begin(kClickWait);
  rig.host.messageWindowState = 2;
  rig.Events("50 ldown 10 10\n60 lup 10 10\n100 ldown 10 10\n110 lup 10 10\n");
  ASSERT_TRUE(rig.RunPasses(41));  // to 61
  rig.host.messageWindowState = 1;
  EXPECT_EQ(rig.RunToProbe(), 110);
}

TEST_F(ClickWaitTest, SkippingEndsTheClickWaitAtTheNextPoll) {
  Begin(kClickWait);
  rig.Interp().SetSkipMode(1);
  EXPECT_EQ(rig.RunToProbe(2), 21);
}

TEST_F(ClickWaitTest, SkippingLeavesTheClickOnlyWait) {
  Begin(kClickOnlyWait);
  rig.Interp().SetSkipMode(1);
  EXPECT_EQ(rig.RunToProbe(200), -1);
  EXPECT_EQ(rig.Interp().GetPendingOpcode(), CScenarioInterpreter::kClickOnlyWait);
  rig.Events("300 ldown 10 10\n310 lup 10 10\n");
  EXPECT_EQ(rig.RunToProbe(), 310);
}

TEST_F(ClickWaitTest, AWaitBegunWhileSkippingEndsAtOnce) {
  rig.Interp().SetSkipMode(1);
  rig.Add("START", kClickWait);
  EXPECT_EQ(rig.RunToProbe(), 21);
  EXPECT_EQ(rig.host.clickInputDisabled, 1) << "rightClickOn and quickSaveEnabled go off with the wait";
}

// ((40 / 2) x 13 + 1) x 20 = 5220 ms from the first poll that sees the button up.
TEST_F(ClickWaitTest, AutoModeEndsAtTheDeadline) {
  g_systemSaveFile.SetSetting(CSystemSaveFile::autoAdvanceSpeed, 13);
  rig.host.shownCharacters = 40;
  rig.Interp().SetAutoMode(1);
  rig.Add("START", kClickWait);
  EXPECT_EQ(rig.RunToProbe(10000), 20 + 1 + 5220);
}

TEST_F(ClickWaitTest, AutoSpeedZeroEndsAtTheFirstPollAfterTheLatch) {
  rig.Interp().SetAutoMode(1);
  rig.Add("START", kClickWait);
  EXPECT_EQ(rig.RunToProbe(), 22);
}

// Auto mode comes on while the button is held: the delay starts over at the
// release, and that release is no click.
TEST_F(ClickWaitTest, AHeldButtonPostponesTheAutoDeadline) {
  g_systemSaveFile.SetSetting(CSystemSaveFile::autoAdvanceSpeed, 13);
  rig.host.shownCharacters = 40;
  Begin(kClickWait);
  rig.Events("100 ldown 10 10\n1000 lup 10 10\n");
  ASSERT_TRUE(rig.RunPasses(130));  // to 151, the button down
  rig.Interp().SetAutoMode(1);
  EXPECT_EQ(rig.RunToProbe(20000), 1000 + 5220);
}

TEST_F(ClickWaitTest, AutoModeOffFallsBackToTheClickWait) {
  rig.Interp().SetAutoMode(1);
  Begin(kClickWait);
  EXPECT_EQ(rig.Interp().GetPendingOpcode(), CScenarioInterpreter::kAutoWait);
  rig.Interp().SetAutoMode(0);
  ASSERT_TRUE(rig.RunPasses(10));
  EXPECT_EQ(rig.Interp().GetPendingOpcode(), CScenarioInterpreter::kClickWait);
  rig.Events("100 ldown 10 10\n110 lup 10 10\n");
  EXPECT_EQ(rig.RunToProbe(), 110);
}

TEST_F(ClickWaitTest, AutoModeWithAVoiceWaitsForTheVoicesEnd) {
  rig.Interp().SetAutoMode(1);
  rig.Interp().SetVoiceState(1);
  rig.host.voicePlaying = true;
  Begin(kClickWait);
  EXPECT_EQ(rig.Interp().GetPendingOpcode(), CScenarioInterpreter::kVoiceWait);
  ASSERT_TRUE(rig.RunPasses(280));  // to 301
  EXPECT_EQ(rig.probes, "");
  rig.host.voicePlaying = false;
  EXPECT_EQ(rig.RunToProbe(), 301);
  EXPECT_EQ(rig.Interp().GetSoundSlotState(32), 1);
}

TEST_F(ClickWaitTest, WithoutASoundManagerTheVoiceWaitEndsAtOnce) {
  rig.Interp().SetAutoMode(1);
  rig.Interp().SetVoiceState(1);
  rig.host.soundAvailable = false;
  rig.Add("START", kClickWait);
  EXPECT_EQ(rig.RunToProbe(), 21);
}

// Voice on and text off: the voice decides even with auto mode off.
TEST_F(ClickWaitTest, VoiceOnlyDisplayWaitsForTheVoice) {
  TempFolder program;
  SetProgramFolder(program.str());
  {
    CGameApp app;
    app.voiceOn = 1;
    app.textOn = 0;
    rig.Interp().SetVoiceState(1);
    rig.host.voicePlaying = true;
    Begin(kClickWait);
    EXPECT_EQ(rig.Interp().GetPendingOpcode(), CScenarioInterpreter::kVoiceWait);
    ASSERT_TRUE(rig.RunPasses(100));
    rig.host.voicePlaying = false;
    EXPECT_EQ(rig.RunToProbe(), 121);
    EXPECT_EQ(app.logEnabled, 1);
  }
  SetProgramFolder("");
}

TEST_F(ClickWaitTest, LoadCommandDuringAWaitReleasesItAtOnce) {
  Begin(kClickWait);
  rig.Interp().ReleaseClickWaitForSystemCall();
  EXPECT_EQ(rig.Interp().GetPendingOpcode(), CScenarioInterpreter::kPendingNone);
  EXPECT_EQ(rig.RunToProbe(2), 21);
}

// Issued while a message types, it ends the next wait as soon as it begins.
TEST_F(ClickWaitTest, LoadCommandBeforeAWaitEndsTheNextOne) {
  rig.Add("START", kClickOnlyWait);
  ASSERT_TRUE(rig.RunPasses(5));
  rig.Interp().ReleaseClickWaitForSystemCall();
  EXPECT_EQ(rig.RunToProbe(), 21);
}

TEST_F(ClickWaitTest, WaitsShowTheirCursors) {
  // Ids -4, -3 and -6: slots 10, 11 and 8.
  rig.Add("START",
          "CLICKCURSORS v:-4 v:-3 v:-6 v:0\nWAITCLICK b:1 v:0\n11 \"A\"\nEND\n");
  ASSERT_TRUE(rig.RunPasses(2));
  EXPECT_EQ(rig.host.cursors->defaultSlot, 10);
  rig.Interp().SetAutoMode(1);
  ASSERT_TRUE(rig.RunPasses(1));
  EXPECT_EQ(rig.host.cursors->defaultSlot, 11);
  rig.Interp().SetSkipMode(1);
  ASSERT_TRUE(rig.RunPasses(1));
  EXPECT_EQ(rig.host.cursors->defaultSlot, 8);
  EXPECT_EQ(rig.probes, "A");
}

TEST_F(ClickWaitTest, ConfirmationStoresTheAnswer) {
  rig.Add("START", "CONFIRM v:30 \"Really?\" b:4\n11 \"A\"\nEND\n");
  ASSERT_TRUE(rig.RunPasses(50));
  EXPECT_EQ(rig.Interp().GetPendingOpcode(), 179);
  ASSERT_EQ(rig.host.confirmModes, std::vector<BYTE>{4});
  EXPECT_EQ(rig.host.confirmTexts, std::vector<std::string>{""}) << "the question is the screen's picture";
  EXPECT_EQ(rig.host.confirmCallback(1, rig.host.confirmContext), 1);
  EXPECT_EQ(rig.Interp().GetVariables()->Get(30), 1);
  EXPECT_NE(rig.RunToProbe(), -1);
  EXPECT_EQ(ConfirmDialogCallback(1, nullptr), 1);
}

TEST_F(ClickWaitTest, ConfirmationThatCannotOpenAnswersNo) {
  rig.host.confirmationOpens = false;
  rig.Interp().GetVariables()->Set(30, 7);
  rig.Add("START", "CONFIRM v:30 \"\" b:9\n11 \"A\"\nEND\n");
  EXPECT_EQ(rig.RunToProbe(), 1);
  EXPECT_EQ(rig.Interp().GetVariables()->Get(30), 0);
}

}  // namespace
