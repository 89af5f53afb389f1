/*
 * Exercises the choices of a message window through the window set, with keys and mouse calls in
 * place of real input. Begin lays out the items, ChoiceResult says how the answer is delivered,
 * and the input calls then light, press or choose an item. Results are read from the hovered item,
 * the script variable and the release of the waiting instruction. ChoiceResult's last argument
 * selects the delivery: 0 waits for a choice, 1 only lets the script poll, 3 stores an answer at
 * once.
 */
#include "platform/api/KeyState.h"
#include "platform/api/Random.h"
#include "platform/api/VirtualKeys.h"
#include "ui/message/MessageRig.h"

namespace {

class MessageChoiceTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    // The script gives the interpreter eight variables, so that the tests can store into variable
    // 4.
    rig_.Add("START", "VARALLOC w:8\nEND\n");
    rig_.Run(2);
  }

  // Items at (16 + x, 16 + y) of the window, 100 x 20 each.
  void Begin(int count, std::initializer_list<POINT> places) {
    // Clearing first lets one test lay out several choices in turn. The count may exceed the
    // number of places, which leaves the last items announced but never added.
    window_->ClearChoices();
    set_.BeginChoice(0, count, 2);
    int item = 0;
    for (const POINT& at : places) set_.AddChoice(0, item++, "\x82\x60", at.x, at.y, 100, 20);
  }
  // Gives the lowest lit item, or -1 when none is lit.
  int Hovered() const {
    for (int i = 0; i < CMessageWindow::kChoiceCount; ++i)
      if (window_->IsChoiceHovered(i)) return i;
    return -1;
  }
  LONG Variable(int i) const { return rig_.interpreter->GetVariables()->Get(i); }
};

}  // namespace

// Keys follow the position on screen, not the item number: the rows from top to bottom are items
// 1, 0 and 2.
TEST_F(MessageChoiceTest, ArrowKeysLightTheTopmostItemAndWrap) {
  Begin(4, {{0, 30}, {0, 0}, {0, 60}});
  set_.OnChoiceKey(VK_DOWN);
  EXPECT_EQ(Hovered(), 1);
  set_.OnChoiceKey(VK_DOWN);
  EXPECT_EQ(Hovered(), 0);
  set_.OnChoiceKey(VK_DOWN);
  EXPECT_EQ(Hovered(), 2);
  // Item 3 was never added: Down from the lowest row wraps to the top.
  set_.OnChoiceKey(VK_DOWN);
  EXPECT_EQ(Hovered(), 1);
  set_.OnChoiceKey(VK_UP);
  EXPECT_EQ(Hovered(), 2);
}

TEST_F(MessageChoiceTest, LeftAndRightFollowTheRow) {
  Begin(3, {{0, 0}, {200, 0}, {400, 0}});
  set_.OnChoiceKey(VK_RIGHT);
  EXPECT_EQ(Hovered(), 0);
  set_.OnChoiceKey(VK_RIGHT);
  EXPECT_EQ(Hovered(), 1);
  set_.OnChoiceKey(VK_LEFT);
  // The first Left goes from item 1 to item 0, the second wraps to the right end of the row.
  set_.OnChoiceKey(VK_LEFT);
  EXPECT_EQ(Hovered(), 2);
}

TEST_F(MessageChoiceTest, EnterPicksTheHighlightedItem) {
  Begin(2, {{0, 0}, {0, 30}});
  set_.ChoiceResult(0, 4, 0);
  set_.OnChoiceKey(VK_DOWN);
  set_.OnChoiceKey(VK_DOWN);
  ASSERT_EQ(Hovered(), 1);
  // What the main window makes of Enter: a press at the centre, the key, its
  // release, and a release made up from it.
  set_.OnLButtonDown(MK_LBUTTON, 400, 300);
  set_.OnChoiceKey(VK_RETURN);
  set_.OnChoiceEnter(VK_RETURN);
  host_.fromEnter = true;
  // The point (-1, -1) lies on no item. With fromEnter set, the release counts for the highlighted
  // item, so variable 4 receives 1.
  set_.OnLButtonUp(0, -1, -1);
  EXPECT_EQ(Variable(4), 1);
  EXPECT_TRUE(InstructionReleased());
  EXPECT_EQ(window_->GetChoiceWaitMode(), 0);
}

TEST_F(MessageChoiceTest, PressAndReleaseOnDifferentItemsChooseNothing) {
  Begin(2, {{0, 0}, {0, 30}});
  // 99 is no possible answer here, so finding it afterwards shows that nothing was stored.
  rig_.interpreter->SetVariable(4, 99);
  set_.ChoiceResult(0, 4, 0);
  set_.OnLButtonDown(MK_LBUTTON, 50, 20);
  // The press lies in item 0, which spans 16 to 36 down the window, and the release in item 1, at
  // 46 to 66. The wait goes on, with the pressed item forgotten.
  set_.OnLButtonUp(0, 50, 50);
  EXPECT_EQ(Variable(4), 99);
  EXPECT_EQ(window_->GetChoiceWaitMode(), 1);
  EXPECT_EQ(window_->GetPressedItem(), -1);
}

TEST_F(MessageChoiceTest, MovingOverAnItemLightsItAndCapturesTheMouse) {
  Begin(2, {{0, 0}, {0, 30}});
  set_.ChoiceResult(0, 4, 1);
  set_.OnMouseMove(0, 50, 50);
  EXPECT_EQ(Hovered(), 1);
  EXPECT_TRUE(host_.mouseCaptured);
  // This point is off both items, so the light goes out and the mouse is given back.
  set_.OnMouseMove(0, 300, 120);
  EXPECT_EQ(Hovered(), -1);
  EXPECT_FALSE(host_.mouseCaptured);
  // Polling: a click sets the chosen item and stores nothing.
  set_.OnLButtonDown(MK_LBUTTON, 50, 20);
  set_.OnLButtonUp(0, 50, 20);
  EXPECT_EQ(window_->GetChosenItem(), 0);
  EXPECT_FALSE(InstructionReleased());
}

TEST_F(MessageChoiceTest, StoringNowWithoutAChoice) {
  Begin(2, {{0, 0}, {0, 30}});
  set_.ChoiceResult(0, 4, 3);
  // -2 stands for no choice yet; with the right button held the answer is -1 instead.
  EXPECT_EQ(Variable(4), -2);
  set_.ChoiceResult(0, 4, 1);
  host_.cursor = POINT{300, 100};
  SetPhysicalKeyState(VK_RBUTTON, true);
  set_.ChoiceResult(0, 4, 3);
  // The key state is set through a free function and not the fixture, so the button is let go here
  // to keep it from staying down.
  SetPhysicalKeyState(VK_RBUTTON, false);
  EXPECT_EQ(Variable(4), -1);
}

TEST_F(MessageChoiceTest, ShuffleMovesEveryRectangle) {
  Begin(1, {{0, 0}});
  // A single item has nowhere to go and keeps its place; two items can only swap.
  window_->ShuffleChoices();
  EXPECT_EQ(window_->GetChoiceRect(0).top, 16);
  Begin(2, {{0, 0}, {0, 30}});
  window_->ShuffleChoices();
  EXPECT_EQ(window_->GetChoiceRect(0).top, 46);
  EXPECT_EQ(window_->GetChoiceRect(1).top, 16);
  // A fixed seed makes the order the same on each run. The loop below asks for more than a changed
  // order: no item may keep its own row.
  SeedRandom(7);
  Begin(5, {{0, 0}, {0, 30}, {0, 60}, {0, 90}, {0, 120}});
  window_->ShuffleChoices();
  for (int i = 0; i < 5; ++i) EXPECT_NE(window_->GetChoiceRect(i).top, 16 + 30 * i) << i;
}

TEST_F(MessageChoiceTest, EndingTheChoiceReturnsToTheMessage) {
  window_->BeginMessage();
  Begin(2, {{0, 0}, {0, 30}});
  EXPECT_EQ(window_->GetMessageMode(), 2);
  set_.EndChoice(0);
  // Ending the choice only goes back from mode 2 to mode 1 and leaves the window up; EndMessage is
  // what hides it.
  EXPECT_EQ(window_->GetMessageMode(), 1);
  EXPECT_TRUE(window_->IsShown());
  set_.EndMessage(0);
  EXPECT_FALSE(window_->IsShown());
}

TEST_F(MessageChoiceTest, CountsAboveTheTableAreClamped) {
  Begin(255, {{0, 0}});
  // The point misses the one item, and a miss returns the item count. That shows the 255 was cut
  // to kChoiceCount.
  EXPECT_EQ(window_->ChoiceHitTest(POINT{300, 140}), CMessageWindow::kChoiceCount);
}
