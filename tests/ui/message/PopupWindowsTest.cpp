// The popup text windows, configured without ever having a window: skins
// and plain frames, sizes, places, items, wait icons and line buffers; and
// the opcodes that configure them, halting when a popup reports failure.
#include <gtest/gtest.h>

#include <memory>

#include "graphics/GraphicsArchiveSet.h"
#include "support/LayerRig.h"
#include "support/ScenarioRig.h"
#include "ui/message/PopupLogWnd.h"
#include "ui/message/PopupMessageWnd.h"
#include "ui/panel/PanelHost.h"

namespace {

// The nine pieces of a 48 x 40 skin, each of its own colour.
constexpr DWORD kPieces[9] = {0x100000, 0x200000, 0x300000, 0x400000, 0x500000,
                              0x600000, 0x700000, 0x800000, 0x900000};

// The columns are 16 wide and the rows 10, 20 and 10 high, so the middle piece is 16 x 20. Pieces
// are numbered row by row: piece 5 is the right one of the middle row.
Picture Skin() {
  Picture skin = SolidPicture(48, 40, 0);
  const int xs[] = {0, 16, 32, 48}, ys[] = {0, 10, 30, 40};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) FillPicture(skin, xs[col], ys[row], xs[col + 1], ys[row + 1], kPieces[row * 3 + col]);
  return skin;
}

// Registers itself as the global panel host for as long as it lives, so a popup can load pictures
// only while this object exists.
class ImageHost : public CPanelHost {
 public:
  explicit ImageHost(CGraphicsArchiveSet* set) : set_(set) { SetPanelHost(this); }
  ~ImageHost() override { SetPanelHost(nullptr); }
  CGraphicsArchiveSet* GetGraphicsArchives() override { return set_; }

 private:
  CGraphicsArchiveSet* set_;
};

// Pictures in the graphics archives the popups load from; built once a
// platform exists.
struct PopupImages {
  void Build(CHeadlessPlatform& platform) {
    platform.MessageBoxes().SetOutput(nullptr);
    LoadLanguageTable(kLanguageEnglish);
    const std::vector<ArchiveItem> items = {{"SKIN", Full(Skin())},
                                            {"PLAIN", Full(SolidPicture(70, 33, 0x123456))},
                                            {"STRIP", Full(SolidPicture(64, 16, 0xFFFFFF))}};
    // The archive has to be written before graphics can index it, and the host comes last, when
    // the archives it hands out are ready.
    WriteFolderArchive(folder.path() / "GRP", items);
    graphics.Build(folder.SystemPath().c_str(), "GRP");
    host = std::make_unique<ImageHost>(&graphics);
  }
  TempFolder folder;
  CGraphicsArchiveSet graphics;
  // Declared last and so destroyed first: the global host pointer is cleared before the archives
  // behind it go away.
  std::unique_ptr<ImageHost> host;
};

// Reads through frameSurface without a check, so a frame must have been loaded first.
DWORD FrameAt(const CVKTWnd& popup, int x, int y) { return PixelAt(*popup.frameSurface, x, y); }

class PopupWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override { images.Build(platform); }
  // Must stay above images: the platform is then made before the pictures and outlives them.
  CHeadlessPlatform platform;
  PopupImages images;
};

}  // namespace

TEST_F(PopupWindowsTest, ASkinFrameIsBuiltFromItsPiecesAtTheRoundedSize) {
  CPopupMessageWnd popup(nullptr);
  // The size is set before there is a skin; loading one then rounds it. The borders take 32 x 20,
  // and whole middle pieces of 16 x 20 fill the rest: 4 across make 96 and 3 down make 80.
  popup.SetSize(100, 95);
  ASSERT_TRUE(popup.LoadSkin(1, "SKIN"));
  EXPECT_EQ(popup.frameMode, CVKTWnd::kFrameSkin);
  EXPECT_EQ(popup.width, 96);
  EXPECT_EQ(popup.height, 80);
  ASSERT_NE(popup.frameSurface, nullptr);
  ASSERT_NE(popup.workSurface, nullptr);
  EXPECT_EQ(popup.workSurface->GetSize().cx, 96);
  const struct {
    // The points include the four corners and, with (79, 69), the last pixel of the middle area,
    // which spans 16..79 x 10..69.
    int x, y, piece;
  } spots[] = {{0, 0, 0},   {95, 0, 2},  {0, 79, 6},  {95, 79, 8}, {40, 5, 1},
               {70, 75, 7}, {5, 40, 3},  {90, 60, 5}, {40, 40, 4}, {79, 69, 4}};
  for (const auto& s : spots) EXPECT_EQ(FrameAt(popup, s.x, s.y), kPieces[s.piece]) << s.x << "," << s.y;
  // Smaller than the skin itself, so one middle piece remains each way and the size becomes 48 x
  // 40. The frame is rebuilt, and the text area is just that middle piece.
  popup.SetSize(30, 30);
  EXPECT_EQ(popup.width, 48);
  EXPECT_EQ(popup.height, 40);
  EXPECT_EQ(popup.frameSurface->GetSize().cy, 40);
  EXPECT_EQ(FrameAt(popup, 47, 39), kPieces[8]);
  EXPECT_EQ(popup.textRect.left, 16);
  EXPECT_EQ(popup.textRect.top, 10);
  EXPECT_EQ(popup.textRect.right, 32);
  EXPECT_EQ(popup.textRect.bottom, 30);
}

TEST_F(PopupWindowsTest, APlainFrameGivesTheSizeAndAFailureLeavesNoFrame) {
  CPopupChoiceWnd popup(nullptr);
  ASSERT_TRUE(popup.LoadSkin(0, "PLAIN"));
  EXPECT_EQ(popup.frameMode, CVKTWnd::kFramePlain);
  EXPECT_EQ(popup.width, 70);
  EXPECT_EQ(popup.height, 33);
  popup.SetSize(200, 200);
  EXPECT_EQ(popup.width, 70) << "a plain frame keeps its picture's size";
  // A failed load also discards the frame that was there before: both surfaces are gone and the
  // mode is none.
  EXPECT_FALSE(popup.LoadSkin(0, "NOWHERE"));
  EXPECT_EQ(popup.frameMode, CVKTWnd::kFrameNone);
  EXPECT_EQ(popup.frameSurface, nullptr);
  EXPECT_EQ(popup.workSurface, nullptr);
  // A skin smaller than its nine pieces cannot make a frame.
  EXPECT_FALSE(popup.LoadSkin(1, "STRIP"));
  EXPECT_EQ(popup.frameMode, CVKTWnd::kFrameNone);
}

TEST_F(PopupWindowsTest, PlacesItemsWaitIconsAndLines) {
  CPopupMessageWnd popup(nullptr);
  popup.SetBasePos(50, 60);
  popup.MoveTo(70, 80);
  EXPECT_EQ(popup.position.x, 70) << "free move is on at first";
  popup.SetFreeMove(0);
  // The snap comes with the call itself; after it MoveTo is ignored, and the position follows the
  // base only.
  EXPECT_EQ(popup.position.x, 50) << "clearing free move snaps back to the base";
  popup.MoveTo(90, 90);
  EXPECT_EQ(popup.position.x, 50);
  popup.SetBasePos(10, 20);
  EXPECT_EQ(popup.position.y, 20) << "a new base moves a popup that may not move freely";

  // The slots run from 0 to 31, so 31 is the last valid one; 32 and -1 are ignored without
  // touching the array.
  popup.SetItem(31, 4, 5, 6);
  popup.SetItem(32, 1, 1, 1);
  popup.SetItem(-1, 1, 1, 1);
  EXPECT_TRUE(popup.items[31].used);
  EXPECT_EQ(popup.items[31].iconRow, 4);
  EXPECT_EQ(popup.items[31].y, 6);
  EXPECT_FALSE(popup.items[0].used);
  EXPECT_FALSE(popup.LoadIcons("NOWHERE", 24));
  ASSERT_TRUE(popup.LoadIcons("PLAIN", 24));
  EXPECT_EQ(popup.cellSize, 24);

  ASSERT_TRUE(popup.LoadWaitIcon("STRIP"));
  // The strip is 64 x 16 and is split into square frames, which gives 64 / 16 = 4.
  EXPECT_EQ(popup.waitIconFrames, 4);
  popup.SetWaitIcon(3, 4, 2);
  EXPECT_EQ(popup.waitIconPosition.y, 4);
  popup.HideWaitIcon();
  // Hiding drops the strip itself, so the icon has to be loaded again before it can be shown.
  EXPECT_EQ(popup.waitIconFrames, 0);
  EXPECT_EQ(popup.waitIconStrip, nullptr);

  ASSERT_TRUE(popup.AllocLines(6));
  EXPECT_EQ(popup.lineCount, 6);
  // A line takes 256 bytes, so index 1535 is the last byte of six lines; it must be zero right
  // after the allocation.
  EXPECT_EQ(popup.lines[6 * 256 - 1], 0);
  // Asking for no lines counts as success and frees the buffer.
  EXPECT_TRUE(popup.AllocLines(0));
  EXPECT_EQ(popup.lines, nullptr);

  // Without a window these change nothing.
  popup.Redraw();
  popup.RefreshItems();
  EXPECT_FALSE(popup.IsVisible());
  CPopupLogWnd log(nullptr);
  EXPECT_EQ(log.ring.size(), 512u);
}

namespace {

// Gives the opcodes real popups made without a window, so a test can read the configured fields
// after the script has run.
class CPopupScenarioHost : public CFakeScenarioHost {
 public:
  CPopupChoiceWnd* GetChoicePopup() override { return &choice; }
  // Only 0 to 4 name a message popup; other numbers get null, which the opcodes have to cope with.
  CPopupMessageWnd* GetMessagePopup(int n) override { return n >= 0 && n < 5 ? &messages[n] : nullptr; }

  CPopupChoiceWnd choice{nullptr};
  CPopupMessageWnd messages[5] = {CPopupMessageWnd{nullptr}, CPopupMessageWnd{nullptr}, CPopupMessageWnd{nullptr},
                                  CPopupMessageWnd{nullptr}, CPopupMessageWnd{nullptr}};
};

}  // namespace

TEST(PopupOpcodes, TheOpcodesConfigureThePopups) {
  BasicScenarioRig<CPopupScenarioHost> scenario;
  PopupImages images;
  images.Build(scenario.platform);
  scenario.Add("START",
               "WINSETUP b:7 v:10 v:20 v:100 v:95 b:6\n"
               "WINPIC b:9 b:1 \"SKIN\"\n"
               "WINPIC2 b:7 b:24 \"PLAIN\"\n"
               "POPITEM b:5 b:3 v:2 v:40 v:50\n"
               "WINSETUP b:2 v:300 v:400 v:0 v:0 b:11\n"
               "WINPIC b:2 b:0 \"PLAIN\"\n"
               "WINPIC3 b:2 \"STRIP\"\n"
               "WAITICON b:2 v:5 v:6 b:1\n"
               "POPLINES b:2 b:3\n"
               "WINPIC3 b:6 \"NOWHERE\"\n"
               "END\n");
  // Run returns false for a halted script as well, as the next test shows, so IsHalted is what
  // tells the two apart. The last WINPIC3 asks for popup 6, which the host does not have, and that
  // must not halt.
  EXPECT_FALSE(scenario.Run());
  EXPECT_FALSE(scenario.Interp().IsHalted());
  const CPopupChoiceWnd& choice = scenario.host.choice;
  EXPECT_EQ(choice.freeMove, 0);
  EXPECT_EQ(choice.position.x, 10);
  // The same rounding as in the skin test: 100 x 95 becomes 96 x 80.
  EXPECT_EQ(choice.width, 96);
  EXPECT_EQ(choice.height, 80);
  EXPECT_EQ(choice.frameMode, CVKTWnd::kFrameSkin);
  EXPECT_EQ(choice.cellSize, 24);
  EXPECT_TRUE(choice.items[3].used);
  EXPECT_EQ(choice.items[3].x, 40);
  const CPopupMessageWnd& message = scenario.host.messages[2];
  EXPECT_EQ(message.freeMove, 1);
  EXPECT_EQ(message.basePosition.x, 300);
  // The flags 11 are 8 + 2 + 1, so bit 3 is set and the popup stays at 0 while its base is 300.
  // The choice popup's flags 6 lack that bit, so it moved to its base.
  EXPECT_EQ(message.position.x, 0) << "bit 3: the base only";
  // WINSETUP gave the size 0 x 0; the width comes from the plain picture.
  EXPECT_EQ(message.width, 70);
  EXPECT_EQ(message.waitIconFrames, 4);
  EXPECT_EQ(message.waitIconAnimation, 1);
  // The operand was 3, so POPLINES allocates two lines for each one asked for.
  EXPECT_EQ(message.lineCount, 6);
}

TEST(PopupOpcodes, AFailedLoadHaltsTheScript) {
  for (const char* line : {"WINPIC b:0 b:0 \"NOWHERE\"", "WINPIC2 b:8 b:16 \"NOWHERE\"", "WINPIC3 b:4 \"NOWHERE\""}) {
    // A fresh rig for each script, so that a halt or a probe from one cannot show up in the next.
    BasicScenarioRig<CPopupScenarioHost> scenario;
    PopupImages images;
    images.Build(scenario.platform);
    scenario.Add("START", std::string(line) + "\n11 \"after\"\nEND\n");
    EXPECT_FALSE(scenario.Run());
    EXPECT_TRUE(scenario.Interp().IsHalted()) << line;
    // The line after the failed load would leave a probe if it ran; an empty string shows that the
    // script stopped before it.
    EXPECT_EQ(scenario.probes, "") << line;
  }
}
