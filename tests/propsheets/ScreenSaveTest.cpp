// The screen save dialog: the capture file byte for byte, the name rule, the
// mark blend, the destinations with the overwrite question and the
// wallpaper, and whole runs that save SS000.bmp and then SS001.bmp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/ArchiveLayout.h"
#include "data/LanguageTable.h"
#include "data/ResourceIds.h"
#include "lib/ArchiveWriter.h"
#include "platform/api/Desktop.h"
#include "platform/headless/HeadlessPlatform.h"
#include "propsheets/ScreenSaveDialog.h"
#include "propsheets/ScreenShotImage.h"
#include "propsheets/ScreenShotNames.h"
#include "support/HeadlessRunner.h"
#include "support/ScriptedPresenter.h"
#include "support/TempFolder.h"
#include "support/TestGame.h"

namespace {

using Verb = DialogAction::Verb;

// Fills a new 32-bit surface with one colour, row by row through the stride. A failed Create32 is
// reported with EXPECT_TRUE because ASSERT_TRUE can only be used in functions that return void.
std::unique_ptr<CSurface> Picture(int width, int height, DWORD colour) {
  auto surface = std::make_unique<CSurface>();
  EXPECT_TRUE(surface->Create32(width, height, 1));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) std::memcpy(surface->Pixels() + y * surface->Stride() + x * 4, &colour, 4);
  return surface;
}

// The low byte of colour lands first in memory, so 0x0000FF is a blue pixel. Nothing checks x and
// y here: the caller keeps them inside the surface.
void SetPixel(CSurface& s, int x, int y, DWORD colour) { std::memcpy(s.Pixels() + y * s.Stride() + x * 4, &colour, 4); }

// c counts the bytes of a pixel in memory order: 0 is blue, 1 green, 2 red.
BYTE ByteAt(const CSurface& s, int x, int y, int c) { return s.Pixels()[y * s.Stride() + x * 4 + c]; }

ScreenShotSettings Shot(const char* prefix, DWORD digits, bool hex = false) {
  ScreenShotSettings settings;
  std::strncpy(settings.prefix, prefix, sizeof settings.prefix - 1);
  settings.digits = digits;
  settings.hexDigits = hex ? 1 : 0;
  return settings;
}

TEST(ScreenShotImage, AThreeByTwoPictureMakesTheSeventyEightByteFile) {
  auto picture = Picture(3, 2, 0);
  // Top row blue, green, red; bottom row white, grey, black (blue, green, red, 0 in memory).
  const DWORD pixels[2][3] = {{0x0000FF, 0x00FF00, 0xFF0000}, {0xFFFFFF, 0x808080, 0x000000}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) SetPixel(*picture, x, y, pixels[y][x]);
  // A row of three pixels takes 9 bytes and is padded to 12, so two rows make 24 and the whole
  // file 54 + 24 = 78 bytes.
  const std::vector<BYTE> expected = {
      'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                     // file header
      40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,      // size, width, height, planes, bits, BI_RGB
      24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,       // image size, resolutions, colours
      0xFF, 0xFF, 0xFF, 0x80, 0x80, 0x80, 0, 0, 0, 0, 0, 0,              // the bottom row first, padded to 12
      0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0};
  EXPECT_EQ(EncodeBmp24(*picture), expected);
  // Rows of 800 * 3 = 2400 bytes need no padding: 2400 * 600 + 54 = 1440054.
  EXPECT_EQ(EncodeBmp24(*Picture(800, 600, 0)).size(), 1440054u);
}

TEST(ScreenShotNames, NumbersFollowTheDigitsAndTheRadix) {
  // The number wraps at the count of names the digits allow: with three decimal digits 1001
  // becomes 001, and with no digits at all 7 becomes 0. A prefix holding a path, a drive or a
  // wildcard gets no name, and neither do ten decimal or eight hexadecimal digits.
  struct Case {
    ScreenShotSettings settings;
    long long k;
    const char* name;  // null: no name
  } cases[] = {
      {Shot("SS", 3), 0, "SS000.bmp"},
      {Shot("SS", 3), 1001, "SS001.bmp"},
      {Shot("SS", 2, true), 255, "SSff.bmp"},
      {Shot("SS", 0), 7, "SS0.bmp"},
      {Shot("..\\SS", 3), 0, nullptr},
      {Shot("C:SS", 3), 0, nullptr},
      {Shot("S*", 3), 0, nullptr},
      {Shot("SS", 10), 0, nullptr},
      {Shot("SS", 8, true), 0, nullptr},
  };
  for (const Case& c : cases) {
    auto name = BuildScreenShotName("", c.settings, c.k);
    // The stand-by text "-" turns a missing name into an ordinary mismatch instead of an access to
    // an empty optional.
    if (c.name) EXPECT_EQ(name.value_or("-"), c.name) << c.settings.prefix << c.k;
    else EXPECT_FALSE(name) << c.settings.prefix;
  }
  // The highest number is the radix to the power of the digits, less one: 16 * 16 - 1 = 255, and 1
  // - 1 = 0 without digits.
  EXPECT_EQ(GetMaxShotNumber(2, true), 255);
  EXPECT_EQ(GetMaxShotNumber(0, false), 0);
  // The folder's 251 characters and the nine of SS000.bmp make a path of 260, which is refused for
  // its length.
  EXPECT_FALSE(BuildScreenShotName(std::string(250, 'a') + "\\", Shot("SS", 3), 0));
}

TEST(ScreenShotNames, EveryNumberTakenProposesTheOldestFile) {
  TempFolder folder;
  const std::string base = folder.str() + "\\";
  // One digit allows just SS0 to SS9, so ten files are enough to use up every name.
  ScreenShotSettings one = Shot("SS", 1);
  EXPECT_EQ(ChooseShotName(base, one).value_or(""), base + "SS0.bmp");
  // File 6 is dated five hours back and the others one hour, so the choice has to come from the
  // file times: neither the lowest nor the last number would give SS6.
  for (int k = 0; k < 10; ++k) {
    folder.Write("SS" + std::to_string(k) + ".bmp", "x");
    std::filesystem::last_write_time(folder.path() / ("SS" + std::to_string(k) + ".bmp"),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(k == 6 ? 5 : 1));
  }
  EXPECT_EQ(ChooseShotName(base, one).value_or(""), base + "SS6.bmp");
}

TEST(ScreenShotImage, TheMarkBlendsByItsMaskInTheChosenCorner) {
  struct Case {
    BYTE picture, mark, mask, result;
  } cases[] = {{0, 255, 255, 255}, {200, 100, 255, 101}, {90, 10, 0, 90}, {0, 255, 128, 128}};
  // Multiplying by 0x010101 puts the same value into blue, green and red, so it does not matter
  // which colour byte is read. The 2 by 1 mark in corner 1 covers x 2 and 3 of the bottom row. A
  // full mask need not give the mark's exact value: 200 under a mark of 100 becomes 101.
  for (const Case& c : cases) {
    auto picture = Picture(4, 4, c.picture * 0x010101u);
    auto mark = Picture(2, 1, c.mark * 0x010101u);
    auto mask = Picture(2, 1, c.mask * 0x010101u);
    auto result = ComposeMark(picture.get(), 1, mark.get(), mask.get());
    ASSERT_TRUE(result);
    EXPECT_EQ(ByteAt(*result, 3, 3, 0), c.result) << int(c.picture) << " " << int(c.mark) << " " << int(c.mask);
    EXPECT_EQ(ByteAt(*result, 1, 3, 1), c.picture);  // left of the mark
  }
  auto big = Picture(800, 600, 0);
  auto mark = Picture(100, 40, 0x0A0B0C);
  // Corner 1 is the bottom right: 800 - 100 = 700 and 600 - 40 = 560. Corner 0 starts at the left
  // edge.
  EXPECT_EQ(GetMarkPosition(big.get(), 1, mark.get()).x, 700);
  EXPECT_EQ(GetMarkPosition(big.get(), 1, mark.get()).y, 560);
  EXPECT_EQ(GetMarkPosition(big.get(), 0, mark.get()).x, 0);
  // Without a mask only the mark's pixels that are not all zero replace the picture.
  SetPixel(*mark, 0, 0, 0);
  auto plain = ComposeMark(big.get(), 1, mark.get(), nullptr);
  EXPECT_EQ(ByteAt(*plain, 700, 560, 0), 0);
  EXPECT_EQ(ByteAt(*plain, 701, 560, 0), 0x0C);
  EXPECT_EQ(ByteAt(*plain, 699, 599, 0), 0);
}

class ScreenSaveDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
    LoadLanguageTable(kLanguageEnglish);
    SetLanguageResourceIds(kLanguageEnglish);
    platform.MessageBoxes().SetOutput(nullptr);
  }
  void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }

  // Shows a fresh dialog over the same picture and folder and returns its result. The presenter
  // must exist before DoModal, which takes its answers from it. Since the settings are the same
  // each time, only the files already saved can move the number on.
  INT_PTR Run(std::vector<DialogAction> actions) {
    ScriptedPresenter presenter(std::move(actions));
    CScreenSaveDialog dialog(nullptr, (game.str() + "\\BMP").c_str(), picture.get(), Shot("SS", 3), nullptr);
    return dialog.DoModal();
  }

  // Members are destroyed in reverse order, so both folders outlive the platform and the picture.
  TempFolder config, game;
  CHeadlessPlatform platform;
  std::unique_ptr<CSurface> picture = Picture(8, 6, 0x123456);
};

TEST_F(ScreenSaveDialogTest, TheGameFolderTakesTheNextNumberAndTheWallpaperItsFolder) {
  EXPECT_EQ(Run({Act(Verb::Ok)}), IDOK);
  // Nothing in the test makes the BMP folder, so the save itself has to create it.
  EXPECT_TRUE(std::filesystem::exists(game.path() / "BMP" / "SS000.bmp"));
  EXPECT_EQ(Run({Act(Verb::Ok)}), IDOK);
  // Eight pixels make 24 bytes a row without padding, so six rows and the headers give 198 bytes.
  EXPECT_EQ(std::filesystem::file_size(game.path() / "BMP" / "SS001.bmp"), 54u + 6 * 24);
  EXPECT_EQ(RequestedWallpaper(), "");
  // The wallpaper goes to the Windows folder, where numbering starts again at SS000 although the
  // game folder already holds two pictures.
  EXPECT_EQ(Run({Act(Verb::Click, CScreenSaveDialog::kWallpaper), Act(Verb::Ok)}), IDOK);
  char windows[520];
  GetWindowsDirectoryA(windows, sizeof windows);
  EXPECT_EQ(RequestedWallpaper(), std::string(windows) + "\\SS000.bmp");
  EXPECT_TRUE(std::filesystem::exists(std::string(windows) + "/SS000.bmp"));
  // No style key held: only the wallpaper itself, no style in the profile.
  EXPECT_EQ(ReadUserProfileValue("Desktop", "WallpaperStyle"), "");
}

TEST_F(ScreenSaveDialogTest, AnswerNoKeepsTheFileAndAFileNotWrittenIsNoWallpaper) {
  game.Write("BMP/keep.bmp", "old");
  platform.MessageBoxes().SetPolicy(CHeadlessMessageBoxes::Policy::No);
  // The folder choice is clicked before the name is typed, and OK comes last. The dialog still
  // returns IDOK when the overwrite question is answered with No.
  DialogAction typed = Act(Verb::Text, CScreenSaveDialog::kNameBox);
  typed.text = game.str() + "\\BMP\\keep.bmp";
  EXPECT_EQ(Run({Act(Verb::Click, CScreenSaveDialog::kChooseFolder), typed, Act(Verb::Ok)}), IDOK);
  ASSERT_EQ(platform.MessageBoxes().Records().size(), 1u);
  EXPECT_EQ(platform.MessageBoxes().Records()[0].request.caption, "Overwrite confirmed");
  // 0x34 is MB_YESNO with the warning icon, MB_ICONWARNING.
  EXPECT_EQ(platform.MessageBoxes().Records()[0].request.type, 0x34u);
  // Three bytes are the length of "old", so the file was not replaced.
  EXPECT_EQ(std::filesystem::file_size(game.path() / "BMP" / "keep.bmp"), 3u);
  // A prefix that would leave the folder gives no name: nothing is written.
  ScriptedPresenter presenter({Act(Verb::Click, CScreenSaveDialog::kWallpaper), Act(Verb::Ok)});
  CScreenSaveDialog dialog(nullptr, game.str().c_str(), picture.get(), Shot("..\\SS", 3), nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(RequestedWallpaper().find("..") , std::string::npos);
}

TEST(ScreenSaveRun, TwoRequestsWriteSS000ThenSS001) {
  TempFolder folder;
  TestGame game;
  // The timer keeps the requests apart: the event at 100 answers the first dialog, and the second
  // is open by the time the event at 400 arrives. The endless loop keeps the script running until
  // the time limit.
  game.startSource =
      "SHOTSET v:0 \"SS\" b:3 b:0 \"\" \"\"\nTIMER v:200\nWAITTIMER\n"
      "SHOTSET v:128 \"SS\" b:3 b:0 \"\" \"\"\nloop: GOTO @loop\n";  // 128 is layer 0 again
  game.WriteTo(folder);
  folder.Write("events.txt", "100 dialog ok\n400 dialog ok\n");
  const RunResult run = RunHeadless(folder, "--until 1000 --events " + folder.str() + "/events.txt");
  EXPECT_EQ(run.status, 2);
  // The 1 after each close is IDOK.
  EXPECT_EQ(run.output,
            "dialog open Screen save\ndialog close Screen save 1\ndialog open Screen save\ndialog close Screen save 1\n");
  EXPECT_EQ(std::filesystem::file_size(folder.path() / "BMP" / "SS000.bmp"), 1440054u);
  EXPECT_EQ(std::filesystem::file_size(folder.path() / "BMP" / "SS001.bmp"), 1440054u);
}

}  // namespace
