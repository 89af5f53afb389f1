/*
 * Drives the save, load and title screens through the screen manager with clicks, keys, wheel
 * turns and timed frames, and checks pages, view modes, pixels and script variables. The fixture
 * registers the pictures, starts an interpreter on looping scripts and creates the manager, so a
 * test only has to open a screen and pass the result to Shown before sending input. Saves go
 * through the real interpreter into a save folder, so what one screen or SaveGame call writes is
 * what the next screen lists. Frame time lives in now_, which the tests move on 17 ms at a time.
 */
#include "interpreter/ScenarioInterpreter.h"
#include "screens/LoadScreen.h"
#include "screens/SaveScreen.h"
#include "screens/ScreenFixture.h"
#include "screens/ScreenPictures.h"
#include "screens/TitleScreen.h"
#include "support/SaveFileFolder.h"
#include "support/ScenarioRig.h"

namespace {

// Lands 50 pixels inside the row's 380 x 100 rectangle in the list mask, so a click there hits
// that row and no neighbour.
POINT RowPoint(int row) {
  const POINT at = CSlotListScreen::RowPosition(row);
  return POINT{at.x + 50, at.y + 50};
}

// Inside item 0 of the detail mask, which covers x 300 to 340 and y 500 to 520.
constexpr POINT kDetailAction{310, 505};

class SlotScreensTest : public ScreenTest {
 protected:
  // The pictures must be added before BuildImages, and the interpreter and layer surface must be
  // in place before the manager is created. Both scripts only jump to themselves, so the
  // interpreter has something to run without changing any variable.
  void SetUp() override {
    ScreenTest::SetUp();
    for (const auto& [name, bytes] : SlotAndTitlePictures()) AddPicture(name, bytes);
    BuildImages();

    rig_.Add("START", "loop: GOTO @loop\n");
    rig_.Add("LOAD", "loop: GOTO @loop\n");
    panelHost_.interpreter = rig_.interpreter.get();
    // The colour 5,6,7 stands for the game view; the first test looks for it once the load screen
    // has gone.
    panelHost_.layerSurfaces[0] = MakeSurface(800, 600, 5, 6, 7);
    ASSERT_TRUE(manager_.Create());
  }

  // Opened and through its opening frame.
  void Shown(bool opened) {
    // A failed ASSERT only leaves this helper, not the calling test, so the caller goes on with a
    // failure already recorded.
    ASSERT_TRUE(opened);
    ASSERT_TRUE(Tick(now_ += 17));
  }
  // The casts rely on the manager keeping a screen of exactly that class under each index.
  CLoadScreen& Load() { return *static_cast<CLoadScreen*>(manager_.GetScreen(CSystemScreenManager::kLoad)); }
  CSaveScreen& Save() { return *static_cast<CSaveScreen*>(manager_.GetScreen(CSystemScreenManager::kSave)); }
  CTitleScreen& Title() { return *static_cast<CTitleScreen*>(manager_.GetScreen(CSystemScreenManager::kTitle)); }

  SaveFileFolder saves_;
  ScenarioRig rig_;
  DWORD now_ = 1000;
};

TEST_F(SlotScreensTest, ASaveMadeOnTheSaveScreenLoadsBackThroughTheLoadScreen) {
  CScenarioInterpreter& game = *rig_.interpreter;
  game.SetVariable(5, 123);
  game.SetSaveInfoTitle("Chapter One");
  Shown(manager_.OpenSave());
  EXPECT_EQ(Save().GetPage(), 0);
  EXPECT_EQ(SnapshotPixel(5, 5), ColourText(kListBackdrop));
  // An empty row can be chosen on the save screen; Enter then saves.
  Click(RowPoint(3));
  EXPECT_EQ(Save().GetViewMode(), CSlotListScreen::kViewDetail);
  EXPECT_EQ(SnapshotPixel(5, 5), ColourText(kPanel));
  PressKey(VK_RETURN);
  EXPECT_TRUE(SlotHasData(3));
  EXPECT_EQ(Save().GetNewestSlot(), 3);
  EXPECT_EQ(Save().GetViewMode(), CSlotListScreen::kViewList);
  EXPECT_NE(std::find(screenHost_.events.begin(), screenHost_.events.end(), "thumbnail 3"), screenHost_.events.end());
  // A used row now opens the overwrite panel.
  Click(RowPoint(3));
  EXPECT_EQ(SnapshotPixel(5, 5), ColourText(kOverwritePanel));
  // The first Escape leaves the overwrite panel for the list, the second closes the screen.
  PressKey(VK_ESCAPE);
  PressKey(VK_ESCAPE);
  DWORD now = now_;
  EXPECT_EQ(TickUntilClosed(now), 2);

  // Cleared after saving, so the 123 read further down can only have come out of slot 3.
  game.SetVariable(5, 0);
  Shown(manager_.OpenLoad());
  EXPECT_EQ(Load().GetNewestSlot(), 3);
  // Only used rows can be chosen on the load screen.
  EXPECT_EQ(Load().MapItem(2), CUiPanel::kNoItem);
  EXPECT_EQ(Load().MapItem(3), 3);
  Click(RowPoint(2));
  EXPECT_EQ(Load().GetViewMode(), CSlotListScreen::kViewList);
  Click(RowPoint(3));
  ASSERT_EQ(Load().GetViewMode(), CSlotListScreen::kViewDetail);
  Click(kDetailAction);
  EXPECT_EQ(game.GetVariables()->Get(5), 123);
  // The flag is set as soon as the load succeeds and holds while the screen closes; once the
  // screen has been popped it reads false again.
  EXPECT_TRUE(manager_.IsLoadDone());
  now = now_;
  EXPECT_EQ(TickUntilClosed(now), 2);
  EXPECT_FALSE(manager_.IsLoadDone());
  // The loaded game's view is shown at once.
  EXPECT_EQ(SnapshotPixel(5, 5), "5,6,7");
}

TEST_F(SlotScreensTest, TheListOpensOnTheNewestSavesPageAndPagesWrap) {
  // Slot 37 is row 7 of page 3, at ten rows a page, so the list has to open on page 3 and its tab,
  // item 10 + 3, cannot be chosen.
  ASSERT_TRUE(rig_.interpreter->SaveGame(37));
  Shown(manager_.OpenLoad());
  EXPECT_EQ(Load().GetPage(), 3);
  EXPECT_EQ(Load().MapItem(13), CUiPanel::kNoItem);  // the current page's tab
  struct Step {
    const char* name;
    std::function<void()> act;
    int page;
  };
  // Each step starts from the page the one before it left, so their order matters: from 3 the
  // wheel goes to 4, 5 and round to 0, then back to 5. The last click, at x = 160, falls in the
  // second tab's rectangle from 150 to 190.
  const Step steps[] = {
      {"wheel down", [this] { manager_.OnMouseWheel(0, -120, &screenHost_.cursor); }, 4},
      {"wheel down", [this] { manager_.OnMouseWheel(0, -120, &screenHost_.cursor); }, 5},
      {"wheel down wraps", [this] { manager_.OnMouseWheel(0, -120, &screenHost_.cursor); }, 0},
      {"wheel up wraps", [this] { manager_.OnMouseWheel(0, 120, &screenHost_.cursor); }, 5},
      {"PageUp only on its release", [this] { manager_.OnKeyDown(VK_PRIOR, 1, 0); }, 5},
      {"PageUp released", [this] { manager_.OnKeyUp(VK_PRIOR, 1, 0); }, 4},
      {"tab 11", [this] { Click(POINT{160, 30}); }, 1},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(Load().GetPage(), step.page) << step.name;
  }
  // The save screen has five pages and no quick-save tab.
  PressKey(VK_ESCAPE);
  DWORD now = now_;
  TickUntilClosed(now);
  Shown(manager_.OpenSave());
  // The save screen also opens on the page of slot 37. Two notches down go from 3 to 4 and then
  // wrap to 0, where the load screen would have reached page 5.
  EXPECT_EQ(Save().GetPage(), 3);
  manager_.OnMouseWheel(0, -120, &screenHost_.cursor);
  manager_.OnMouseWheel(0, -120, &screenHost_.cursor);
  EXPECT_EQ(Save().GetPage(), 0);
  EXPECT_EQ(Save().MapItem(CSlotListScreen::kQuickTab), CUiPanel::kNoItem);
}

TEST_F(SlotScreensTest, ArrowsWalkTheUsedRowsAndEnterOpensTheFocusedOne) {
  // Slot 5 is saved last, and all three slots lie on page 0, so the list opens where the arrows
  // are to walk.
  for (int slot : {0, 1, 5}) ASSERT_TRUE(rig_.interpreter->SaveGame(slot));
  Shown(manager_.OpenLoad());
  PressKey(VK_DOWN);  // no focus yet: the default item
  PressKey(VK_DOWN);  // row 1
  PressKey(VK_DOWN);  // rows 2 to 4 are empty: the alternates lead on to 5
  PressKey(VK_RETURN);
  EXPECT_EQ(Load().GetSelectedSlot(), 5);
  EXPECT_EQ(Load().GetViewMode(), CSlotListScreen::kViewDetail);
  manager_.OnRButtonDown(0, &screenHost_.cursor);
  EXPECT_EQ(Load().GetViewMode(), CSlotListScreen::kViewList);
}

TEST_F(SlotScreensTest, AFailedLoadKeepsTheScreenOpen) {
  ASSERT_TRUE(rig_.interpreter->SaveGame(4));
  Shown(manager_.OpenLoad());
  Click(RowPoint(4));
  // Closed only after the row has opened its detail view, so that the failure falls in the load
  // itself and not in listing or choosing the slot.
  g_systemSaveFile.Close();  // the record can no longer be read
  Click(kDetailAction);
  EXPECT_FALSE(manager_.IsLoadDone());
  // The screen must stay usable after the failure, and the message box is reported through the
  // interpreter's host, not the screen's.
  EXPECT_EQ(Load().GetState(), CUiPanel::kStateRunning);
  EXPECT_FALSE(rig_.host.boxes.empty());
}

TEST(SlotDateTest, DatesPadMonthAndDayWithSpacesAndTimeWithZeros) {
  // SYSTEMTIME puts the day of the week before the day of the month, so the first 5 is a Friday
  // and the second is the date that gets padded.
  const SYSTEMTIME time{2003, 12, 5, 5, 9, 7, 0, 0};
  struct Case {
    int language;
    const char* text;
  };
  for (const Case& c : {Case{kLanguageEnglish, "12/ 5/2003 09:07"}, Case{0, "2003/12/ 5 09:07"},
                        Case{2, "2003/12/ 5 09:07"}}) {
    g_language = c.language;
    char text[64];
    CSlotListScreen::FormatSlotDate(text, time);
    EXPECT_STREQ(text, c.text) << c.language;
  }
  // The language is a global, so it is put back for the tests that run later in the same process.
  g_language = kLanguageEnglish;
}

TEST_F(SlotScreensTest, ExcerptsWrapAtWordsInEnglishAndCutAtBytesElsewhere) {
  Shown(manager_.OpenSave());
  // The fake measures 14 pixels a byte at size 14: 15 bytes fit a line.
  struct Case {
    int language;
    const char* excerpt;
    const char* first;
    const char* second;
  };
  // "One two three " takes 14 of the 15 bytes and "four" would pass the limit, so the break falls
  // before it. A single word of 21 bytes has no place to break and gives two empty lines. The last
  // case is cut after 26 bytes, whatever the measured width.
  const Case cases[] = {
      {kLanguageEnglish, "One two three four five six", "One two three ", "four five six"},
      {kLanguageEnglish, "Wait... what? yes", "Wait... what? ", "yes"},
      {kLanguageEnglish, "Incomprehensibilities", "", ""},
      {0, "abcdefghijklmnopqrstuvwxyz0123456789", "abcdefghijklmnopqrstuvwxyz", "0123456789"},
  };
  for (const Case& c : cases) {
    g_language = c.language;
    const CSlotListScreen::ExcerptLines lines = Save().WrapExcerpt(c.excerpt, 4);
    EXPECT_EQ(lines.first, c.first) << c.excerpt;
    EXPECT_EQ(lines.second, c.second) << c.excerpt;
  }
  g_language = kLanguageEnglish;
}

TEST_F(SlotScreensTest, TheTitleWritesTheChoiceIntoItsVariable) {
  struct Case {
    const char* name;
    std::function<void()> choose;
    int result;
  };
  // The result is the number of the chosen button. Three presses of Down go to start, load and the
  // second start, which gives 2.
  const Case cases[] = {
      {"start button", [this] { Click(POINT{110, 505}); }, 0},
      {"second start by keys",
       [this] {
         PressKey(VK_DOWN);
         PressKey(VK_DOWN);
         PressKey(VK_DOWN);
         PressKey(VK_RETURN);
       },
       2},
      {"up from start wraps to quit, then back", [this] {
         PressKey(VK_UP);  // no focus yet: the default item, start
         PressKey(VK_UP);  // quit
         PressKey(VK_DOWN);
         PressKey(VK_RETURN);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set to a value no button gives, so that a result of 0 proves the title wrote it.
    rig_.interpreter->SetVariable(7, -1);
    Shown(manager_.OpenTitle(7));
    EXPECT_EQ(Title().GetState(), CUiPanel::kStateRunning);
    c.choose();
    DWORD now = now_;
    EXPECT_EQ(TickUntilClosed(now), 2);
    EXPECT_EQ(rig_.interpreter->GetVariables()->Get(7), c.result);
  }
}

TEST_F(SlotScreensTest, TheTitleComesBackFromTheLoadScreenOrClosesAfterALoad) {
  ASSERT_TRUE(rig_.interpreter->SaveGame(2));
  Shown(manager_.OpenTitle(7));
  Click(POINT{210, 505});  // load
  EXPECT_EQ(manager_.GetStackEntry(0), CSystemScreenManager::kTitle);
  EXPECT_EQ(manager_.GetStackEntry(1), CSystemScreenManager::kLoad);
  ASSERT_TRUE(Tick(now_ += 17));  // the load screen opens
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(Tick(now_ += 17));  // closed
  EXPECT_TRUE(Tick(now_ += 17));  // popped; the title takes the cursor
  EXPECT_TRUE(Tick(now_ += 17));  // the title runs again
  EXPECT_EQ(Title().GetState(), CUiPanel::kStateRunning);
  EXPECT_EQ(manager_.GetTopIndex(), 0);

  // Set after slot 2 was saved, so the -1 is not part of the save and must be gone from the
  // variable once the load has run.
  rig_.interpreter->SetVariable(7, -1);
  Click(POINT{210, 505});
  ASSERT_TRUE(Tick(now_ += 17));
  Click(RowPoint(2));
  Click(kDetailAction);
  DWORD now = now_;
  EXPECT_EQ(TickUntilClosed(now), 5);  // load closed, popped, title closing, closed, popped
  EXPECT_EQ(rig_.interpreter->GetVariables()->Get(7), 0);
}

}  // namespace
