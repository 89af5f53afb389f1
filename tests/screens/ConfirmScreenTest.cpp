/*
 * Drives the confirmation screen and the joystick input of its screen manager through fake hosts,
 * one frame at a time. A question is opened over a snapshot of the game view, input chooses an
 * answer, and a later Tick closes the screen and runs the callback, which records what it finds at
 * that moment. Pixels of the snapshot tell which picture or button state was drawn. Tick takes its
 * time as an argument, while the notice's timeout follows the platform clock, so tests move the
 * two separately. The joystick tests swap in a stick whose state they set and read back the posted
 * key messages.
 */
#include "platform/api/JoystickBackend.h"
#include "screens/ConfirmScreen.h"
#include "screens/ScreenFixture.h"

namespace {

// The colours differ from one another, so a single pixel is enough to tell which picture or button
// state was drawn.
constexpr Colour kBackdrop{100, 100, 100};
constexpr Colour kQuestion{200, 0, 0};
constexpr Colour kNotice{0, 200, 200};
constexpr Colour kYesNormal{0, 100, 0}, kYesHover{0, 200, 0}, kYesPressed{0, 255, 0};
constexpr Colour kNoNormal{0, 0, 100}, kNoHover{0, 0, 200}, kNoPressed{0, 0, 255};
// The three points lie inside the areas laid out in SetUp: yes covers x 300 to 350, no covers 450
// to 500, both at y 400 to 420, and the question starts at 300,200.
constexpr POINT kYesPoint{310, 405};
constexpr POINT kNoPoint{460, 405};
constexpr POINT kQuestionPoint{320, 210};

struct Answer {
  int calls = 0;
  int answer = -1;
  // This and the two fields below are sampled inside the callback, because their state at that
  // moment is what matters and later frames may change it.
  bool screenWasActive = false;
  std::string snapshotPixel;
  bool quickKeysOn = false;
  CSystemScreenManager* manager = nullptr;
  CFakeScreenHost* host = nullptr;
};

// The context must be an Answer with manager and host set, since both are used without a check.
int RecordAnswer(int answer, void* context) {
  auto* a = static_cast<Answer*>(context);
  ++a->calls;
  a->answer = answer;
  a->screenWasActive = a->manager->IsAnyScreenActive();
  a->snapshotPixel = PixelAt(*a->manager->GetBackgroundSnapshot(), kQuestionPoint.x, kQuestionPoint.y);
  // Either key being on counts, so false proves that both are off.
  a->quickKeysOn = a->host->quickSave || a->host->quickLoad;
  return 1;
}

// The part is 200 by 100 and drawn at 300,200. The backdrop lies outside it and is not expected on
// screen: the corner pixel still shows the game view.
ByteVector QuestionPicture(Colour question) {
  return PictureBuilder(800, 600, kBackdrop).ColouredPart(0, 0, 200, 100, 300, 200, question).Encode();
}

class ConfirmScreenTest : public ScreenTest {
 protected:
  // Files are added before BuildImages, and the images exist before the manager is created. The
  // notice gets its own colour so that a test can tell it from the questions.
  void SetUp() override {
    ScreenTest::SetUp();
    for (const char* name : {"end_k.px3", "tit_k.px3", "q_load.px3"}) AddPicture(name, QuestionPicture(kQuestion));
    AddPicture("q_save.px3", QuestionPicture(kNotice));
    // Six cells of 50 by 20 in one row: normal, hover and pressed for yes, then the same for no.
    // Cells of one button share a target position, so a state change redraws the same place.
    AddPicture("kakunin.px1", PictureBuilder(300, 20, Colour{})
                                  .ColouredPart(0, 0, 50, 20, 300, 400, kYesNormal)
                                  .ColouredPart(50, 0, 50, 20, 300, 400, kYesHover)
                                  .ColouredPart(100, 0, 50, 20, 300, 400, kYesPressed)
                                  .ColouredPart(150, 0, 50, 20, 450, 400, kNoNormal)
                                  .ColouredPart(200, 0, 50, 20, 450, 400, kNoHover)
                                  .ColouredPart(250, 0, 50, 20, 450, 400, kNoPressed)
                                  .Encode());
    // The hit rectangles repeat the target positions of the button cells: item 0 is yes and item 1
    // is no. Moving a button means changing both.
    AddPicture("kak_mask.PXD", MaskBuilder().Item(0, {300, 400, 350, 420}).Item(1, {450, 400, 500, 420}).Encode());
    BuildImages();
    ASSERT_TRUE(manager_.Create());
    answer_.manager = &manager_;
    answer_.host = &screenHost_;
  }

  // Opened in the mode and shown: the question waits for its answer.
  void OpenShown(int mode, ConfirmCallback callback = RecordAnswer) {
    // The mode is set first because opening picks the picture by it. The Tick after opening brings
    // the screen to the running state, in which it takes input.
    manager_.SetScreenMode(CSystemScreenManager::kConfirm, mode);
    ASSERT_TRUE(manager_.OpenConfirm("question", callback, &answer_));
    ASSERT_TRUE(Tick(now_ += 17));
    ASSERT_EQ(Screen().GetState(), CUiPanel::kStateRunning);
  }
  CConfirmScreen& Screen() { return *static_cast<CConfirmScreen*>(manager_.GetScreen(CSystemScreenManager::kConfirm)); }

  Answer answer_;
  // Frame time handed to Tick, advanced by 17 per frame. It does not move platform_.Clock().
  DWORD now_ = 1000;
};

TEST_F(ConfirmScreenTest, ShowsTheQuestionWithYesHighlightedOverTheFrozenGameView) {
  OpenShown(CConfirmScreen::kQuit);
  EXPECT_EQ(panelHost_.captures, 1);
  EXPECT_EQ(SnapshotPixel(kQuestionPoint.x, kQuestionPoint.y), ColourText(kQuestion));
  // Yes starts out highlighted, which is why a bare Enter answers 1 in the next test.
  EXPECT_EQ(SnapshotPixel(kYesPoint.x, kYesPoint.y), ColourText(kYesHover));
  EXPECT_EQ(SnapshotPixel(kNoPoint.x, kNoPoint.y), ColourText(kNoNormal));
  EXPECT_EQ(SnapshotPixel(5, 5), ColourText(panelHost_.gameView));
  EXPECT_STREQ(Screen().GetText(), "question");
  // The question keeps the message windows' toggle.
  EXPECT_TRUE(manager_.AllowsWindowToggle());
}

TEST_F(ConfirmScreenTest, EveryWayOfAnsweringReachesTheCallbackOnceTheScreenIsGone) {
  struct Case {
    const char* name;
    std::function<void()> act;
    int answer;
  };
  const Case cases[] = {
      {"Enter", [this] { PressKey(VK_RETURN); }, 1},
      {"Esc", [this] { PressKey(VK_ESCAPE); }, 0},
      {"right button", [this] { manager_.OnRButtonDown(0, &kYesPoint); }, 0},
      {"yes button", [this] { Click(kYesPoint); }, 1},
      {"no button", [this] { Click(kNoPoint); }, 0},
      {"arrow to no, Enter",
       [this] {
         PressKey(VK_RIGHT);
         PressKey(VK_RETURN);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's record but has to put the two pointers back, as the callback uses
    // them.
    answer_ = Answer{0, -1, false, "", false, &manager_, &screenHost_};
    OpenShown(CConfirmScreen::kEndGame);
    c.act();
    EXPECT_EQ(answer_.calls, 0);  // answered on the next frame
    // This frame closes the screen and then runs the callback, yet still returns true. The next
    // one finds the stack empty and returns false, which also leaves a clean start for the next
    // case.
    EXPECT_TRUE(Tick(now_ += 17));
    EXPECT_EQ(answer_.calls, 1);
    EXPECT_EQ(answer_.answer, c.answer);
    EXPECT_EQ(Screen().GetAnswer(), c.answer);
    EXPECT_FALSE(answer_.screenWasActive);
    // The question is already gone from the snapshot when the callback runs, so the callback can
    // use the plain game view.
    EXPECT_EQ(answer_.snapshotPixel, ColourText(panelHost_.gameView));
    EXPECT_FALSE(Tick(now_ += 17));
    EXPECT_EQ(manager_.GetTopIndex(), -1);
  }
}

TEST_F(ConfirmScreenTest, ClosingGivesTheMainWindowBackAndWakesTheGameOnce) {
  // Values unlike those the screen sets for itself, so that the restore on closing can be seen:
  // right click goes 1, 0, 1 and the cursor ends at 7.
  panelHost_.rightClick = 1;
  panelHost_.cursorId = 7;
  screenHost_.cursor = POINT{10, 20};
  OpenShown(CConfirmScreen::kEndGame);
  EXPECT_EQ(screenHost_.cursorShapes, std::vector<int>{CSystemScreen::kScreenCursor});
  EXPECT_EQ(panelHost_.rightClick, 0);
  PressKey(VK_ESCAPE);
  // Drops what opening recorded, so the checks below see just the closing.
  screenHost_.events.clear();
  panelHost_.redraws.clear();
  EXPECT_TRUE(Tick(now_ += 17));
  EXPECT_EQ(screenHost_.cursorShapes, (std::vector<int>{CSystemScreen::kScreenCursor, 7}));
  EXPECT_EQ(panelHost_.rightClick, 1);
  // The closing frame restores cursor and right click, but the wake-up message waits for the next
  // frame, when the stack is empty.
  EXPECT_TRUE(screenHost_.posted.empty());

  EXPECT_FALSE(Tick(now_ += 17));
  ASSERT_EQ(screenHost_.posted.size(), 1u);
  EXPECT_EQ(screenHost_.posted[0].message, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_EQ(screenHost_.posted[0].wParam, 0u);
  // A mouse message carries y in the high word and x in the low word: 20 * 65536 + 10 = 1310730
  // for the cursor at 10,20.
  EXPECT_EQ(screenHost_.posted[0].lParam, (20 << 16) | 10);
  EXPECT_EQ(screenHost_.events, (std::vector<std::string>{"flush", "activate 10,20"}));
  ASSERT_FALSE(panelHost_.redraws.empty());
  const RECT full = panelHost_.redraws.back();
  EXPECT_EQ(std::vector<LONG>({full.left, full.top, full.right, full.bottom}), std::vector<LONG>({0, 0, 800, 600}));
  // Nothing more once the stack is empty.
  EXPECT_FALSE(Tick(now_ += 17));
  EXPECT_EQ(screenHost_.posted.size(), 1u);
}

TEST_F(ConfirmScreenTest, TheQuickSaveNoticeTakesNoInputAndAnswersYesAfterTwoSeconds) {
  OpenShown(CConfirmScreen::kQuickSaveNotice);
  EXPECT_EQ(SnapshotPixel(kQuestionPoint.x, kQuestionPoint.y), ColourText(kNotice));
  // None of these four inputs may answer. If one did, the running state expected below would
  // already be lost.
  PressKey(VK_RETURN);
  PressKey(VK_ESCAPE);
  Click(POINT{320, 210});
  manager_.OnRButtonDown(0, &kYesPoint);
  platform_.Clock().Advance(CConfirmScreen::kNoticeMs - 100);
  EXPECT_TRUE(Tick(now_ += 17));
  EXPECT_EQ(Screen().GetState(), CUiPanel::kStateRunning);
  // Brings the elapsed time to exactly kNoticeMs, so the limit itself already counts as expired.
  platform_.Clock().Advance(100);
  // The timeout is noticed during a frame, so the callback comes one frame later than after a key,
  // which sets the answer between frames.
  EXPECT_TRUE(Tick(now_ += 17));  // the answer
  EXPECT_TRUE(Tick(now_ += 17));  // closed, the callback runs
  EXPECT_EQ(answer_.calls, 1);
  EXPECT_EQ(answer_.answer, 1);
  EXPECT_FALSE(Tick(now_ += 17));
}

TEST_F(ConfirmScreenTest, OnlyTheNoticeClosesByItself) {
  OpenShown(CConfirmScreen::kEndGame);
  platform_.Clock().Advance(5000);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Tick(now_ += 17));
  EXPECT_EQ(answer_.calls, 0);
}

TEST_F(ConfirmScreenTest, YesToTheQuickLoadTurnsBothQuickKeysOffBeforeTheCallback) {
  OpenShown(CConfirmScreen::kQuickLoad);
  PressKey(VK_RETURN);
  Tick(now_ += 17);
  EXPECT_EQ(answer_.answer, 1);
  EXPECT_FALSE(answer_.quickKeysOn);

  // The first answer turned the keys off, so they are set again to show that a no leaves them
  // alone. The Tick below finishes the first closing before the screen is opened anew.
  screenHost_.quickSave = screenHost_.quickLoad = true;
  Tick(now_ += 17);
  OpenShown(CConfirmScreen::kQuickLoad);
  PressKey(VK_ESCAPE);
  Tick(now_ += 17);
  EXPECT_EQ(answer_.answer, 0);
  EXPECT_TRUE(answer_.quickKeysOn);
}

TEST_F(ConfirmScreenTest, OpeningsThatCannotWorkOpenNothingAndNeverAnswer) {
  manager_.SetScreenMode(CSystemScreenManager::kConfirm, 5);
  EXPECT_FALSE(manager_.OpenConfirm("question", RecordAnswer, &answer_));
  EXPECT_EQ(manager_.GetTopIndex(), -1);
  EXPECT_FALSE(manager_.IsAnyScreenActive());

  // The mode is valid this time, so the failure comes from the snapshot, and the stack must still
  // end up empty.
  panelHost_.captureFails = true;
  manager_.SetScreenMode(CSystemScreenManager::kConfirm, CConfirmScreen::kEndGame);
  EXPECT_FALSE(manager_.OpenConfirm("question", RecordAnswer, &answer_));
  EXPECT_EQ(manager_.GetTopIndex(), -1);
  EXPECT_EQ(answer_.calls, 0);
}

TEST_F(ConfirmScreenTest, AMissingPictureIsReportedAndTheQuestionStaysShut) {
  // Replaces the good picture from SetUp. The images are built again so that the broken content is
  // the one in use.
  folder_.Write("PXP/tit_k.px3", "not a picture");
  BuildImages();
  manager_.SetScreenMode(CSystemScreenManager::kConfirm, CConfirmScreen::kReturnToTitle);
  EXPECT_FALSE(manager_.OpenConfirm("question", RecordAnswer, &answer_));
  EXPECT_EQ(panelHost_.boxes.size(), 1u);
  EXPECT_FALSE(manager_.IsAnyScreenActive());
}

TEST_F(ConfirmScreenTest, ANullCallbackClosesQuietlyAndLongTextsAreNotKept) {
  const std::string longText(255, 'x');
  manager_.SetScreenMode(CSystemScreenManager::kConfirm, CConfirmScreen::kEndGame);
  ASSERT_TRUE(manager_.OpenConfirm(longText.c_str(), nullptr, nullptr));
  // A text of 255 characters is dropped whole rather than cut short, and the opening still
  // succeeds.
  EXPECT_STREQ(Screen().GetText(), "");
  Tick(now_ += 17);
  PressKey(VK_RETURN);
  DWORD now = now_;
  EXPECT_EQ(TickUntilClosed(now), 2);
  EXPECT_EQ(Screen().GetAnswer(), 1);
}

TEST_F(ConfirmScreenTest, TheStackPushesOnceMoreAndPopsAMissingScreenAtTheNextTick) {
  OpenShown(CConfirmScreen::kEndGame);
  // Slot 5 holds no screen: it is pushed, then popped, and the screen below
  // takes the cursor again.
  EXPECT_TRUE(manager_.OpenScreen(5, 9));
  // Pushing does not check that the slot holds a screen. That is found out at the next Tick, which
  // pops the entry.
  EXPECT_EQ(manager_.GetStackEntry(1), 5);
  EXPECT_TRUE(Tick(now_ += 17));
  EXPECT_EQ(manager_.GetTopIndex(), 0);
  EXPECT_EQ(manager_.GetStackEntry(1), -1);
  // An active screen is pushed again without a second opening or snapsho
  EXPECT_TRUE(manager_.OpenConfirm("again", RecordAnswer, &answer_));
  EXPECT_EQ(manager_.GetStackEntry(1), CSystemScreenManager::kConfirm);
  EXPECT_STREQ(Screen().GetText(), "question");
  EXPECT_EQ(panelHost_.captures, 1);
  // Eight entries at most; slots outside the table are refused.
  for (int entry = 2; entry < 8; ++entry) EXPECT_TRUE(manager_.OpenScreen(5, 0));
  // Entries 0 and 1 were in use and the loop filled 2 to 7, so this would be the ninth.
  EXPECT_FALSE(manager_.OpenScreen(5, 0));
  EXPECT_EQ(manager_.GetTopIndex(), 7);
  EXPECT_FALSE(manager_.OpenScreen(8, 0));
  EXPECT_FALSE(manager_.OpenScreen(-1, 0));
  EXPECT_FALSE(manager_.IsScreenActive(8));
  // Neither index is a valid slot. These two calls have no result to check and pass by returning
  // normally.
  manager_.SetScreenMode(-3, 1);
  manager_.ResetScreen(12);
}

// A stick whose state the test sets.
class CFakeJoystick : public IJoystickBackend {
 public:
  // Answers for the first stick alone. Read hands out the current state, so a test changes input
  // by assigning state between frames.
  bool IsPresent(UINT joystick) override { return joystick == 0; }
  bool Read(UINT, JoystickState& out) override {
    out = state;
    return true;
  }
  JoystickState state;
};

class JoystickTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The backend has to be in place before Create, after which the manager is expected to know
    // about the stick.
    SetJoystickBackend(&stick_);
    ASSERT_TRUE(manager_.Create());
    ASSERT_TRUE(manager_.HasJoystick());
    screenHost_.events.clear();
  }
  void TearDown() override {
    // The backend is held by pointer and stick_ dies with the fixture, so it is taken out before
    // later tests can reach it.
    SetJoystickBackend(nullptr);
    ScreenTest::TearDown();
  }
  CFakeJoystick stick_;
};

TEST_F(JoystickTest, AHeldButtonRepeatsAfterHalfASecondThenEvery30MsAndReleasesWithAnAcknowledgement) {
  stick_.state.buttons = 1;  // button 1: Enter
  // Posted at once, at 1501 (the repeat waits while its time is not past) and at 1532.
  const DWORD times[] = {1000, 1017, 1500, 1501, 1531, 1532};
  for (DWORD t : times) Tick(t);
  EXPECT_EQ(screenHost_.PostedOf(WM_KEYDOWN), (std::vector<UINT>{VK_RETURN, VK_RETURN, VK_RETURN}));
  // The mark in lParam sets these messages apart from real key presses.
  for (const PostedMessage& m : screenHost_.posted) EXPECT_EQ(m.lParam, CSystemScreenManager::kJoystickKeyMark);
  stick_.state.buttons = 0;
  Tick(1570);
  EXPECT_EQ(screenHost_.PostedOf(WM_KEYUP), std::vector<UINT>{VK_RETURN});
  EXPECT_EQ(screenHost_.events, std::vector<std::string>{"acknowledge"});
  Tick(1600);
  EXPECT_EQ(screenHost_.PostedOf(WM_KEYUP).size(), 1u);
}

TEST_F(JoystickTest, OnlyFullDeflectionAndTheFirstThreeButtonsMakeKeys) {
  stick_.state = JoystickState{-32768, 32767, 0x2 | 0x4 | 0xF8};  // left, down, buttons 2 to 8
  // Directions use the low four bits and buttons start at bit 4, so buttons 2 to 8 (0xFE) become
  // 0xFE0. The shift binds tighter than the or.
  EXPECT_EQ(CSystemScreenManager::ReadJoystick(), CSystemScreenManager::kJoyLeft | CSystemScreenManager::kJoyDown |
                                                       0xFE << 4);
  Tick(1000);
  // Buttons 4 to 8 are read but post no key, which leaves two directions and two buttons.
  EXPECT_EQ(screenHost_.PostedOf(WM_KEYDOWN), (std::vector<UINT>{VK_DOWN, VK_LEFT, VK_ESCAPE, VK_SPACE}));
  // A combination that shrinks keeps every key down until nothing is held.
  stick_.state = JoystickState{32766, 0, 0x2};
  // At 32766 the stick is one short of full deflection, so it gives no direction. Button 2 is
  // still held, which is enough to hold back all releases.
  Tick(1017);
  EXPECT_TRUE(screenHost_.PostedOf(WM_KEYUP).empty());
  stick_.state = JoystickState{};
  Tick(1034);
  EXPECT_EQ(screenHost_.PostedOf(WM_KEYUP), (std::vector<UINT>{VK_DOWN, VK_LEFT, VK_ESCAPE, VK_SPACE}));
  // Releasing these four keys sends no acknowledgement, unlike the release of Enter in the test
  // above.
  EXPECT_TRUE(screenHost_.events.empty());
}

// Uses the static functions without a manager or fixture, and relies on no fake backend being left
// installed by the tests above.
TEST(JoystickAbsentTest, WithoutAStickNothingIsReadOrPosted) {
  EXPECT_FALSE(CSystemScreenManager::ProbeJoystick());
  EXPECT_EQ(CSystemScreenManager::ReadJoystick(), 0);
}

}  // namespace
