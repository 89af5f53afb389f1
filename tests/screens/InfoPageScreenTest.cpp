/*
 * Drives CInfoPageScreen through the screen manager and reads the outcome back as pixels of the
 * background snapshot. SetUp writes small coloured pictures and a mask, builds the archive set
 * from them and only then creates the manager; OpenRunning then takes the page to its running
 * state. The colours carry the answers: a band's red gives the scroll offset, an overlay's red
 * names its sheet and its blue the part number. Flags are set in the interpreter of rig_ before
 * the page opens, because the overlays are expected to follow the flags at opening.
 */
#include "screens/InfoPageScreen.h"

#include "interpreter/ScenarioInterpreter.h"
#include "save/FlagTable.h"
#include "screens/ScreenFixture.h"
#include "support/ScenarioRig.h"

namespace {

constexpr Colour kFrame{60, 60, 60};
constexpr Colour kThumb{250, 250, 250};
constexpr int kPageWidth = 600;
// The page can move 2400 - 600 = 1800 rows while the 150-pixel thumb moves 600 - 150 = 450, which
// makes four rows for each pixel of the thumb.
constexpr int kPageHeight = 2400;

// Every band of 18 rows of the page has its own colour, so the pixel at the
// top of the screen tells how far the page has moved.
Colour BandColour(int band) { return Colour{static_cast<BYTE>(band + 1), 40, 120}; }

ByteVector Page() {
  PictureBuilder page(kPageWidth, kPageHeight, Colour{});
  // The page takes 134 bands, the last cut short at the bottom edge, so the reds run from 1 to 134
  // and fit a BYTE.
  for (int band = 0; band * 18 < kPageHeight; ++band) page.Fill(0, band * 18, kPageWidth, 18, BandColour(band));
  page.Part(0, 0, kPageWidth, kPageHeight, 0, 0);
  return page.Encode();
}

// Part i of an overlay sheet is a 10 x 10 square of its colour drawn at
// (20 i, 20) on the page.
ByteVector Overlays(int parts, BYTE red) {
  PictureBuilder sheet(10 * parts, 10, Colour{});
  // Parts are numbered from 1 in the order they are added, so blue i is the part's own number.
  for (int i = 1; i <= parts; ++i) sheet.ColouredPart(10 * (i - 1), 0, 10, 10, 20 * i, 20, Colour{red, 200, static_cast<BYTE>(i)});
  return sheet.Encode();
}

class InfoPageScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    AddPicture("fw_bg.px1", PictureBuilder(800, 600, kFrame).Part(0, 0, 800, 600, 0, 0).Encode());
    AddPicture("cha_h.px1", Page());
    AddPicture("ctts.px3", PictureBuilder(24, 150, kThumb).Part(0, 0, 1, 1, 0, 0).Part(0, 0, 24, 150, 0, 0).Encode());
    AddPicture("fw_s.PXD", MaskBuilder().Item(0, RECT{640, 0, 664, 600}).Encode());
    AddPicture("cha_cgo.px1", Overlays(54, 210));
    AddPicture("cha_cgt.px1", Overlays(54, 220));
    AddPicture("cha_cgw.px1", Overlays(54, 230));
    AddPicture("cha_p1.px1", Overlays(12, 240));
    AddPicture("cha_p2.px1", Overlays(20, 250));
    BuildImages();
    rig_.Add("START", "loop: GOTO @loop\n");
    panelHost_.interpreter = rig_.interpreter.get();
    ASSERT_TRUE(manager_.Create());
  }

  void OpenRunning() {
    ASSERT_TRUE(manager_.OpenScreen(CSystemScreenManager::kInfoPage, 0));
    ASSERT_TRUE(Tick(now_ += 17));
    ASSERT_EQ(Page_().GetState(), CUiPanel::kStateRunning);
  }
  CInfoPageScreen& Page_() {
    return *static_cast<CInfoPageScreen*>(manager_.GetScreen(CSystemScreenManager::kInfoPage));
  }
  // How far the page shows moved, read from the band at the top of the screen.
  int ShownOffset() const {
    const CSurface& snapshot = *manager_.GetBackgroundSnapshot();
    // Column 10 of the top row, four bytes to a pixel with red at byte 2. A red of 4 means band 3
    // and gives 54; the result is the first row of a band, hence a multiple of 18.
    const BYTE* p = snapshot.Pixels() + 10 * 4;
    return (p[2] - 1) * 18;
  }
  void SetFlag(int flag) { ASSERT_TRUE(rig_.interpreter->GetFlags()->Apply(flag, 1)); }

  ScenarioRig rig_;
  DWORD now_ = 1000;
};

TEST_F(InfoPageScreenTest, TheThumbMovesThePageInStepsOfEighteen) {
  OpenRunning();
  EXPECT_EQ(ShownOffset(), 0);
  EXPECT_EQ(SnapshotPixel(650, 10), ColourText(kThumb));
  // Thumb 449 asks for 1796 rows, which falls to 99 x 18 = 1782; thumb 17 asks for 68, which falls
  // to 54. The last two cases lie beyond the track and stop at its ends, 0 and 450.
  const struct {
    int thumbY;
    int offset;
  } cases[] = {{449, 1782}, {450, 1800}, {225, 900}, {17, 54}, {-30, 0}, {600, 1800}};
  // With the thumb at 0, a grip at y 75 keeps the thumb 75 above the mouse, so each move adds 75
  // to the wanted position.
  POINT grip{650, 75};
  manager_.OnLButtonDown(0, &grip);
  for (const auto& c : cases) {
    POINT to{650, c.thumbY + 75};
    manager_.OnMouseMove(0, &to);
    EXPECT_EQ(ShownOffset(), c.offset) << "thumb at " << c.thumbY;
    EXPECT_EQ(Page_().GetThumbY(), std::clamp(c.thumbY, 0, 450));
  }
  manager_.OnLButtonUp(0, &grip);
}

TEST_F(InfoPageScreenTest, WheelAndKeysMoveTheThumbWithinItsBounds) {
  OpenRunning();
  POINT at{300, 300};
  manager_.OnMouseWheel(0, -120, &at);
  EXPECT_EQ(Page_().GetThumbY(), 16);
  EXPECT_EQ(ShownOffset(), 54);
  manager_.OnMouseWheel(0, 120, &at);
  EXPECT_EQ(Page_().GetThumbY(), 0);
  // Arrows step by 8 and the page keys by the thumb's height of 150: 0, 8, 158, then End at 450,
  // where another Down changes nothing.
  const struct {
    UINT key;
    int thumbY;
  } steps[] = {{VK_DOWN, 8}, {VK_NEXT, 158}, {VK_END, 450}, {VK_DOWN, 450}, {VK_PRIOR, 300}, {VK_UP, 292}, {VK_HOME, 0}};
  for (const auto& s : steps) {
    PressKey(s.key);
    EXPECT_EQ(Page_().GetThumbY(), s.thumbY) << "key " << s.key;
  }
}

TEST_F(InfoPageScreenTest, FlagsPickTheOverlaysOfTheFreshPage) {
  SetFlag(407);
  SetFlag(207);
  SetFlag(208);
  SetFlag(302);
  SetFlag(331);
  OpenRunning();
  // Part 7 starts at (140, 20) and is 10 pixels square, so (145, 25) lies inside it.
  EXPECT_EQ(SnapshotPixel(145, 25), ColourText(Colour{210, 200, 7})) << "both flags: cha_cgo";
  EXPECT_EQ(SnapshotPixel(165, 25), ColourText(Colour{230, 200, 8})) << "only 208: cha_cgw";
  EXPECT_EQ(SnapshotPixel(45, 25), ColourText(Colour{240, 200, 2})) << "302: cha_p1 part 2";
  EXPECT_EQ(SnapshotPixel(65, 25), ColourText(Colour{250, 200, 3})) << "331: cha_p2 parts 3 and 4";
  EXPECT_EQ(SnapshotPixel(85, 25), ColourText(Colour{250, 200, 4}));
  EXPECT_EQ(SnapshotPixel(185, 25), ColourText(BandColour(1))) << "entry 9 without flags";
  PressKey(VK_ESCAPE);
  EXPECT_GT(TickUntilClosed(now_), 0);

  // Flag 207 stays set, so entry 7 now has the same single kind of flag as entry 8 had.
  ASSERT_TRUE(rig_.interpreter->GetFlags()->Apply(407, 0));
  OpenRunning();
  EXPECT_EQ(SnapshotPixel(145, 25), ColourText(Colour{230, 200, 7})) << "the page is loaded afresh: cha_cgw";
}

TEST_F(InfoPageScreenTest, EscAndTheRightButtonGoBackToTheGameView) {
  OpenRunning();
  PressKey(VK_ESCAPE);
  EXPECT_EQ(Page_().GetState(), CUiPanel::kStateClosed);
  EXPECT_GT(TickUntilClosed(now_), 0);
  EXPECT_EQ(SnapshotPixel(100, 100), ColourText(panelHost_.gameView));
  OpenRunning();
  POINT at{100, 100};
  manager_.OnRButtonDown(0, &at);
  EXPECT_GT(TickUntilClosed(now_), 0);
  EXPECT_EQ(SnapshotPixel(100, 100), ColourText(panelHost_.gameView));
}

TEST_F(InfoPageScreenTest, AMissingOverlaySheetClosesThePage) {
  std::filesystem::remove(folder_.path() / "PXP" / "cha_p2.px1");
  BuildImages();
  ASSERT_TRUE(manager_.OpenScreen(CSystemScreenManager::kInfoPage, 0));
  // Opening succeeds here and the screen closes during the frames that follow, whereas without the
  // page picture itself OpenScreen already returns false. TickUntilClosed would give -1 after 50
  // frames.
  EXPECT_GT(TickUntilClosed(now_), 0);
  EXPECT_FALSE(manager_.IsAnyScreenActive());
  std::filesystem::remove(folder_.path() / "PXP" / "cha_h.px1");
  BuildImages();
  EXPECT_FALSE(manager_.OpenScreen(CSystemScreenManager::kInfoPage, 0));
}

}  // namespace
