/*
 * Drives COptionScreen with mouse and key messages and checks where each change arrives, and when:
 * in the working copy, in the sound manager, or in the application and the system save file. The
 * sheet, panel and mask builders all take an item's place from PlaceOf, so a press and the pixel
 * read afterwards meet on the same item. Each part has its own red, which lets a pixel tell the
 * look on show. The tests set the stored values first, then call OpenRunning, change items, and
 * finish with OK or Cancel; sound follows a change at once, while the other settings wait for OK.
 */
#include "screens/OptionScreen.h"

#include <map>

#include "platform/api/KeyState.h"
#include "screens/ScreenFixture.h"
#include "interpreter/ScenarioInterpreter.h"
#include "support/ScenarioRig.h"
#include "support/SoundTestKit.h"

namespace {

using Opt = COptionScreen;

// Where each item lies on the test's panel; the sliders' strips are 304 x 16
// (288 and a 16-pixel knob) and their mask reaches from x 300 to the edge, so
// a press beyond either end is still on the slider.
const std::map<int, POINT>& ItemPlaces() {
  static const std::map<int, POINT> places = {
      {0, {20, 500}},   {1, {80, 500}},   {2, {140, 500}},  {3, {600, 500}},  {4, {660, 500}},  {5, {64, 80}},
      {6, {120, 80}},   {7, {64, 130}},   {8, {120, 130}},  {9, {176, 130}},  {10, {64, 180}},  {11, {120, 180}},
      {12, {240, 184}}, {13, {240, 248}}, {14, {64, 230}},  {15, {240, 120}}, {16, {240, 152}}, {17, {240, 216}},
      {18, {392, 290}}, {19, {448, 290}}, {20, {504, 290}}, {31, {64, 420}},
  };
  return places;
}
constexpr POINT kSliderAt[] = {{64, 328}, {64, 380}, {456, 124}, {456, 156}, {456, 220}};  // 26 to 30

// The item each record draws (sliders: track and fill), for the parts' places.
constexpr int kRecordItems[50] = {1,  0,  2,  5,  6,  10, 11, 14, 14, 26, 26, 7,  8,  9,  27, 27, 16,
                                  16, 12, 29, 29, 15, 15, 28, 28, 17, 17, 13, 30, 30, 18, 18, 19, 19,
                                  20, 20, 21, 21, 22, 22, 23, 23, 24, 24, 3,  4,  31, 31, 14, 14};

POINT PlaceOf(int item) {
  if (item >= 26 && item <= 30) return kSliderAt[item - 26];
  auto it = ItemPlaces().find(item);
  // Items 21 to 24 have records but no entry in ItemPlaces. They share this spot in the bottom
  // corner, which the mask gives to no item.
  return it != ItemPlaces().end() ? it->second : POINT{700, 580};
}
SIZE SizeOf(int item) { return item >= 26 && item <= 30 ? SIZE{304, 16} : SIZE{40, 20}; }

Colour SheetColour(int part) { return Colour{static_cast<BYTE>(part), 90, 160}; }
Colour DisabledColour(int part) { return Colour{static_cast<BYTE>(part), 30, 30}; }
constexpr Colour kPanel{20, 20, 20};
constexpr Colour kKnob{250, 250, 0};

ByteVector OptionSheet() {
  // Twelve by twelve cells hold the 138 parts, each cell wide enough for a 304-pixel slider strip.
  // Part 72 lies in column 11 of row 5, at (3344, 100).
  PictureBuilder sheet(12 * 304, 12 * 20, Colour{});
  // Every part gets its own cell; the records' parts are placed at their item.
  std::map<int, POINT> dst;
  std::map<int, SIZE> size;
  // The tests read the second part of a record as its hover look, such as 72 for OK, and the third
  // as its pressed look, such as 15 for record 4. Records with only two parts repeat the second,
  // which stores the same place twice and does no harm.
  const int recordParts[50][3] = {{7, 8, 9},       {4, 5, 6},       {1, 2, 3},       {10, 11, 12},    {13, 14, 15},
                                  {25, 26, 27},    {28, 29, 30},    {33, 34, 34},    {31, 32, 32},    {101, 102, 102},
                                  {99, 100, 100},  {16, 17, 18},    {19, 20, 21},    {22, 23, 24},    {97, 98, 98},
                                  {95, 96, 96},    {89, 90, 90},    {87, 88, 88},    {77, 78, 79},    {109, 110, 110},
                                  {107, 108, 108}, {85, 86, 86},    {83, 84, 84},    {105, 106, 106}, {103, 104, 104},
                                  {93, 94, 94},    {91, 92, 92},    {80, 81, 82},    {113, 114, 114}, {111, 112, 112},
                                  {37, 38, 38},    {35, 36, 36},    {41, 42, 42},    {39, 40, 40},    {45, 46, 46},
                                  {43, 44, 44},    {49, 50, 50},    {47, 48, 48},    {53, 54, 54},    {51, 52, 52},
                                  {57, 58, 58},    {55, 56, 56},    {61, 62, 62},    {59, 60, 60},    {71, 72, 73},
                                  {74, 75, 76},    {123, 124, 124}, {121, 122, 122}, {115, 116, 117}, {118, 119, 120}};
  for (int r = 0; r < 50; ++r) {
    for (int part : recordParts[r]) {
      dst[part] = PlaceOf(kRecordItems[r]);
      size[part] = SizeOf(kRecordItems[r]);
    }
  }
  for (int part = 1; part <= 138; ++part) {
    const int x = (part - 1) % 12 * 304, y = (part - 1) / 12 * 20;
    // The knob's parts carry no place of their own, since the knob's position depends on the
    // slider's value.
    if (part >= 135) {
      sheet.ColouredPart(x, y, 16, 16, 0, 0, kKnob);
    } else if (dst.count(part)) {
      sheet.ColouredPart(x, y, size[part].cx, size[part].cy, dst[part].x, dst[part].y, SheetColour(part));
    } else {
      // Parts that no record names still need an entry, because part numbers follow from the order
      // of the calls; leaving one out would shift those after it.
      sheet.ColouredPart(x, y, 8, 8, 0, 0, SheetColour(part));
    }
  }
  return sheet.Encode();
}

// The panel picture: the panel (part 1), then a strip below it with the
// empty description area (part 12) and the disabled looks.
ByteVector PanelPicture() {
  PictureBuilder panel(800, 700, kPanel);
  panel.Part(0, 0, 800, 600, 0, 0);
  // Indexed by part number: part 3 is the disabled look of item 13 and part 13 that of item 18.
  // Entries 0, 1 and 12 are not read, as the loop starts at 2 and handles part 12 before the
  // lookup.
  const int disabledItems[20] = {0, 0, 12, 13, 15, 16, 17, 27, 26, 28, 29, 30, 0, 18, 19, 20, 21, 22, 23, 24};
  for (int part = 2; part <= 19; ++part) {
    const int x = (part - 2) * 40;
    if (part == 12) {
      // Same size and place as a description, in the panel's colour, so drawing it wipes the text.
      // Row 640 keeps it clear of the disabled looks, which are at most 20 rows high from 600.
      panel.ColouredPart(x, 640, 300, 20, 200, 560, kPanel);
      continue;
    }
    const int item = disabledItems[part];
    // Cells are 40 pixels apart, so the next part paints over the right of a 304-pixel slider. The
    // left 40 pixels keep the part's own colour, and ItemPixel reads only 2 pixels in.
    panel.ColouredPart(x, 600, SizeOf(item).cx, SizeOf(item).cy, PlaceOf(item).x, PlaceOf(item).y,
                       DisabledColour(part));
  }
  return panel.Encode();
}

ByteVector Descriptions() {
  PictureBuilder text(300, 33 * 20, Colour{});
  for (int part = 1; part <= 33; ++part)
    text.ColouredPart(0, (part - 1) * 20, 300, 20, 200, 560, Colour{static_cast<BYTE>(part), 200, 50});
  return text.Encode();
}

ByteVector OptionMask() {
  MaskBuilder mask;
  for (const auto& [item, at] : ItemPlaces()) mask.Item(item, RECT{at.x, at.y, at.x + 40, at.y + 20});
  // The first two sliders start at x 64 and get 60 to 379; the three volume sliders start at 456
  // and get 300 to 799. Right and bottom edges are exclusive.
  for (int s = 0; s < 5; ++s)
    mask.Item(26 + s, RECT{s < 2 ? 60 : 300, kSliderAt[s].y, s < 2 ? 380 : 800, kSliderAt[s].y + 16});
  return mask.Encode();
}

// 10 right and 8 down from the item's corner, which is inside the mask of a button and of a slider
// alike.
POINT Centre(int item) { return POINT{PlaceOf(item).x + 10, PlaceOf(item).y + 8}; }

class OptionScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The three volumes differ from each other and from 0 and 255, so a mixed-up slot or a value
    // left at an end would show.
    app_->musicVolume = 200;
    app_->seVolume = 180;
    app_->voiceVolume = 170;
    app_->musicOn = app_->seOn = app_->voiceOn = 1;
    app_->textSpeed = 40;
    g_systemSaveFile.SetSetting(CSystemSaveFile::autoAdvanceSpeed, 13);
    ASSERT_EQ(sounds_.Init(TestWindow(), nullptr, 0), 0);
    panelHost_.sounds = &sounds_;
    panelHost_.layerSurfaces[0] = MakeSurface(800, 600, 0, 0, 0);
    rig_.Add("START", "loop: GOTO @loop\n");
    panelHost_.interpreter = rig_.interpreter.get();
    AddPicture("op_h.px1", PanelPicture());
    AddPicture("op_p.px3", OptionSheet());
    AddPicture("set_txt.px1", Descriptions());
    AddPicture("op_s.PXD", OptionMask());
    BuildImages();
    ASSERT_TRUE(manager_.Create());
  }
  void TearDown() override {
    // The key states live outside the fixture, so they are released here even when a test stops
    // halfway with Shift held.
    SetPhysicalKeyState(VK_SHIFT, false);
    SetLogicalKeyState(VK_SHIFT, false);
    // Cleared before the base destroys the manager; sounds_ itself is a member of this class and
    // goes before panelHost_.
    panelHost_.sounds = nullptr;
    ScreenTest::TearDown();
  }

  Opt& Options() { return *static_cast<Opt*>(manager_.GetScreen(CSystemScreenManager::kOptions)); }
  void OpenRunning() {
    ASSERT_TRUE(manager_.OpenOptions());
    ASSERT_TRUE(Tick(now_ += 17));
    ASSERT_EQ(Options().GetState(), CUiPanel::kStateRunning);
  }
  void Press(POINT pt) { manager_.OnLButtonDown(0, &pt); }
  void Release(POINT pt) { manager_.OnLButtonUp(0, &pt); }
  void MoveTo(POINT pt) { manager_.OnMouseMove(0, &pt); }
  std::string ItemPixel(int item) const { return SnapshotPixel(PlaceOf(item).x + 2, PlaceOf(item).y + 2); }
  // Joins the recorded window mode requests, each as full screen and force, in order of arrival.
  // An empty result means that no switch was asked for.
  std::string ModeSwitches() const {
    std::string switches;
    for (const std::string& e : screenHost_.events)
      if (e.rfind("window mode", 0) == 0) switches += e + ";";
    return switches;
  }
  std::vector<BYTE> SettingsBytes() const {
    // A copy, so that later writes to the settings cannot change the bytes kept for comparison.
    auto block = g_systemSaveFile.SettingsBlock();
    return std::vector<BYTE>(block.begin(), block.end());
  }

  // The rig first: the sound manager must use, and go before, this test's
  // own audio output.
  ScenarioRig rig_;
  HeadlessAudioScope audio_;
  CSoundManager sounds_;
  DWORD now_ = 1000;
};

TEST_F(OptionScreenTest, APressOnTheMusicSliderSetsTheVolumeAtOnceWithinItsEnds) {
  OpenRunning();
  // The volume is (x - 456) * 255 / 288 in whole numbers, held within 0 and 255: x 600 gives 144 *
  // 255 / 288 = 127. At 300 and 799 the press is beyond the strip's travel but still on its mask.
  const struct {
    int x;
    int volume;
  } cases[] = {{600, 127}, {300, 0}, {799, 255}, {456 + 144, 127}};
  for (const auto& c : cases) {
    Press(POINT{c.x, 130});
    EXPECT_EQ(Options().GetWorking().musicVolume, c.volume) << "x " << c.x;
    EXPECT_EQ(sounds_.GetLevel(CSoundManager::kMusicSlot), c.volume) << "x " << c.x;
    Release(POINT{c.x, 130});
  }
  EXPECT_EQ(app_->musicVolume, 200) << "the application's field waits for OK";
}

TEST_F(OptionScreenTest, DragThenCancelPutsTheMusicBackAndStoresNothing) {
  const std::vector<BYTE> before = SettingsBytes();
  OpenRunning();
  Press(POINT{600, 130});
  // Press only delivers the message, so the button state that the fake host reports is set by hand
  // for the length of the drag.
  panelHost_.buttons.left = 1;
  MoveTo(POINT{700, 132});
  // 244 * 255 / 288 gives 216, clear of both the opening 200 and the first press's 127, so the
  // move itself must have set it.
  EXPECT_EQ(sounds_.GetLevel(CSoundManager::kMusicSlot), (700 - 456) * 255 / 288);
  panelHost_.buttons.left = 0;
  Release(POINT{700, 132});
  Click(Centre(Opt::kCancel));
  EXPECT_EQ(sounds_.GetLevel(CSoundManager::kMusicSlot), 200);
  EXPECT_EQ(app_->musicVolume, 200);
  EXPECT_EQ(Options().GetState(), CUiPanel::kStateClosed);
  EXPECT_EQ(SettingsBytes(), before);
  EXPECT_GT(TickUntilClosed(now_), 0);
}

TEST_F(OptionScreenTest, HomeOnTheAutoSliderThenOkAndAReleaseStoresTwentySix) {
  OpenRunning();
  // Hovering over the slider is enough to make it the target of the next key.
  MoveTo(POINT{100, 334});
  PressKey(VK_HOME);
  EXPECT_EQ(Options().GetWorking().autoSpeed, 0);
  EXPECT_EQ(SnapshotPixel(64, 330), ColourText(kKnob)) << "the knob at the left end";
  Press(Centre(Opt::kOk));
  EXPECT_TRUE(Options().IsOkPressed());
  EXPECT_EQ(g_systemSaveFile.GetSetting(CSystemSaveFile::autoAdvanceSpeed), 13) << "only the release commits";
  // The release is far from the button, yet it still commits what the press on OK began.
  Release(POINT{5, 5});
  EXPECT_EQ(g_systemSaveFile.GetSetting(CSystemSaveFile::autoAdvanceSpeed), 26);
  EXPECT_EQ(Options().GetState(), CUiPanel::kStateClosed);
}

TEST_F(OptionScreenTest, OutOfRangeBytesAreClampedAndNeverWrittenBackSo) {
  // Both bytes are written before opening, when the screen reads them. 200 becomes 0 in the
  // working copy and goes back as 26, because the auto speed is stored on another scale; 250
  // becomes 100 and is stored as 100.
  g_systemSaveFile.SetSetting(CSystemSaveFile::autoAdvanceSpeed, 200);
  g_systemSaveFile.SetSetting(CSystemSaveFile::effectSpeed, 250);
  OpenRunning();
  EXPECT_EQ(Options().GetWorking().autoSpeed, 0);
  EXPECT_EQ(Options().GetWorking().effectSpeed, 100);
  Click(Centre(Opt::kOk));
  EXPECT_EQ(g_systemSaveFile.GetSetting(CSystemSaveFile::autoAdvanceSpeed), 26);
  EXPECT_EQ(g_systemSaveFile.GetSetting(CSystemSaveFile::effectSpeed), 100);
}

TEST_F(OptionScreenTest, TabAndShiftTabWalkTheirColumnsPastWhatTheMutesDisable) {
  OpenRunning();
  const std::string okHover = ColourText(SheetColour(72));
  MoveTo(Centre(20));
  PressKey(VK_TAB);
  EXPECT_EQ(ItemPixel(Opt::kOk), okHover) << "Tab from 20 goes to OK";
  SetLogicalKeyState(VK_SHIFT, true);
  PressKey(VK_TAB);
  // Part 44 belongs to record 35, the second of item 20's two records.
  EXPECT_EQ(ItemPixel(20), ColourText(SheetColour(44))) << "Shift+Tab from OK goes to 20";
  SetLogicalKeyState(VK_SHIFT, false);

  // The click also leaves the voice switch as the starting point for the Tab below.
  Click(Centre(Opt::kVoiceSwitch));
  EXPECT_TRUE(Options().GetWorking().voiceMuted);
  EXPECT_EQ(ItemPixel(Opt::kVoiceTest), ColourText(DisabledColour(3))) << "the voice test disabled at once";
  EXPECT_EQ(ItemPixel(18), ColourText(DisabledColour(13)));
  PressKey(VK_TAB);
  EXPECT_EQ(ItemPixel(Opt::kOk), okHover) << "from the voice switch past the test, slider and characters";
}

TEST_F(OptionScreenTest, SliderKeysStepAndClampTheVolumes) {
  OpenRunning();
  // Row 160 is on the slider at y 156. From End at 255, Page Up takes off 64 to give 191, two
  // steps right add 8 each to give 207, and Left after Home stays at 0.
  MoveTo(POINT{600, 160});
  PressKey(VK_END);
  EXPECT_EQ(Options().GetWorking().seVolume, 255);
  PressKey(VK_PRIOR);
  EXPECT_EQ(Options().GetWorking().seVolume, 191);
  PressKey(VK_RIGHT);
  PressKey(VK_RIGHT);
  EXPECT_EQ(Options().GetWorking().seVolume, 207);
  PressKey(VK_HOME);
  PressKey(VK_LEFT);
  EXPECT_EQ(Options().GetWorking().seVolume, 0);
  EXPECT_EQ(sounds_.GetLevel(0), 0) << "sound effects follow at once";
}

TEST_F(OptionScreenTest, OkCommitsTheRestAndChangingTheSkipKindEndsARunningSkip) {
  // Starts from the kind that is not about to be clicked, so that the 0 read after OK proves a
  // write.
  g_systemSaveFile.SetSetting(CSystemSaveFile::skipKind, 1);
  OpenRunning();
  Click(Centre(Opt::kSkipAll));
  Click(Centre(Opt::kEffect50));
  Click(Centre(Opt::kMusicSwitch));
  EXPECT_TRUE(Options().GetWorking().musicMuted);
  // The knob's travel is 288 pixels from x 64, so x 352 is its end, where the text speed is 0.
  Press(POINT{64 + 288, 386});  // message speed at its right end
  Release(POINT{64 + 288, 386});
  EXPECT_EQ(app_->textSpeed, 40) << "nothing but the sound before OK";
  Click(Centre(Opt::kOk));
  EXPECT_EQ(g_systemSaveFile.GetSetting(CSystemSaveFile::skipKind), 0);
  EXPECT_EQ(g_systemSaveFile.GetSetting(CSystemSaveFile::effectSpeed), 50);
  EXPECT_EQ(app_->textSpeed, 0);
  EXPECT_EQ(app_->musicOn, 0u);
  EXPECT_EQ(g_systemSaveFile.GetSetting(CSystemSaveFile::optionsScreenSwitch), 0);
}

TEST_F(OptionScreenTest, AMissingPictureClosesTheScreenAtItsFirstFrame) {
  // SetUp has already created the screens with a full archive set, so they are destroyed before
  // that set is replaced and created again afterwards.
  manager_.Destroy();
  std::filesystem::remove(folder_.path() / "PXP" / "op_p.px3");
  BuildImages();
  ASSERT_TRUE(manager_.Create());
  ASSERT_TRUE(manager_.OpenOptions());
  EXPECT_GT(TickUntilClosed(now_), 0);
  EXPECT_FALSE(manager_.IsAnyScreenActive());
  EXPECT_FALSE(panelHost_.boxes.empty()) << "the missing picture is named";
}

TEST_F(OptionScreenTest, TheDisplayModeChangesOnlyOnOkAndNeverToTheCurrentOne) {
  app_->displayBits = 3;  // an 800 x 600 mode, a larger desktop
  app_->fullScreen = 0;
  OpenRunning();
  Click(Centre(Opt::kWindow));
  EXPECT_EQ(ItemPixel(Opt::kWindow), ColourText(SheetColour(15))) << "the current mode stays pressed";
  Click(Centre(Opt::kFullScreen));
  EXPECT_EQ(Options().GetWorking().fullScreen, 1);
  EXPECT_EQ(ModeSwitches(), "") << "no switch before OK";
  Click(Centre(Opt::kOk));
  // Exactly one request, for full screen and without force; the earlier click on the current mode
  // adds none.
  EXPECT_EQ(ModeSwitches(), "window mode 1 0;");
}

TEST_F(OptionScreenTest, CancelPutsBackTheMutesAndLeavesTheDisplayMode) {
  app_->displayBits = 3;
  OpenRunning();
  Click(Centre(Opt::kFullScreen));
  Click(Centre(Opt::kSeSwitch));
  EXPECT_TRUE(Options().GetWorking().seMuted);
  // Escape takes the same way out as Cancel: the working copy goes back to its opening values
  // before the screen closes.
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(Options().GetWorking().seMuted);
  EXPECT_EQ(app_->seOn, 1u);
  EXPECT_EQ(ModeSwitches(), "") << "the mode in force was never changed";
  EXPECT_EQ(Options().GetState(), CUiPanel::kStateClosed);
}

// A skip of the old kind that runs is ended by its own command, posted on
// OK; the script option reaches variable 21.
TEST_F(OptionScreenTest, ChangingTheSkipKindEndsTheSkipOfTheOldKind) {
  // Kind 0 is set running through the skip mode and ended by command 32802; kind 1 runs through
  // the read state and is ended by 32811.
  const struct {
    BYTE oldKind;
    int radio;
    UINT command;
  } cases[] = {{0, Opt::kSkipRead, 32802}, {1, Opt::kSkipAll, 32811}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    g_systemSaveFile.SetSetting(CSystemSaveFile::skipKind, c.oldKind);
    rig_.interpreter->SetSkipMode(c.oldKind == 0 ? 1 : 0);
    rig_.interpreter->SetReadState(c.oldKind == 1 ? 2 : 0);
    // Both rounds share one fixture, so messages from the first must not count in the second.
    screenHost_.posted.clear();
    OpenRunning();
    Click(Centre(c.radio));
    // The click toggles the option, and the second round starts from what the first stored:
    // variable 21 goes to 1 and then back to 0. The order of the cases therefore matters.
    Click(Centre(Opt::kScriptOption));
    EXPECT_TRUE(screenHost_.PostedOf(WM_COMMAND).empty()) << "nothing before OK";
    Click(Centre(Opt::kOk));
    EXPECT_EQ(screenHost_.PostedOf(WM_COMMAND), std::vector<UINT>{c.command});
    EXPECT_EQ(rig_.interpreter->GetVariables()->Get(21), c.oldKind == 0 ? 1 : 0);
    EXPECT_GT(TickUntilClosed(now_), 0);
  }
}

}  // namespace
