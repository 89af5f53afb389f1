// The demo game played to its end on the headless backend, through the
// headless-run program as a porter would run it: it must end with its END
// instruction without a single message box, and the screen at fixed times
// must show exactly what the script composes there, computed from the drawn
// pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "e2e/ChildProcess.h"
#include "e2e/DemoGame.h"
#include "support/TempFolder.h"

namespace {

using demo::DrawnPicture;
using demo::ExpectedScreen;

struct Moment {
  int ms;
  const char* scene;
  std::function<ExpectedScreen()> screen;
};

// Each time falls well inside a timed wait of its scene.
const Moment kMoments[] = {
    {1000, "title", [] { return ExpectedScreen().Opaque(DrawnPicture("PXD1/TITLE")); }},
    {3500, "evening",
     [] {
       return ExpectedScreen()
           .Opaque(DrawnPicture("PXD/EVENING"))
           .Keyed(DrawnPicture("PXD/KEEPER"), 500, 300)
           .Blended(DrawnPicture("PXD/GLOW"), 100, 40);
     }},
    {5500, "night",
     [] {
       const Picture lantern = DrawnPicture("PXD/LAMP");
       return ExpectedScreen()
           .Opaque(DrawnPicture("PXD1/NIGHT"))
           .Keyed(lantern, 150, 300)
           .Keyed(lantern, 380, 250)
           .Keyed(lantern, 610, 200);
     }},
    {7500, "end card", [] { return ExpectedScreen().Opaque(DrawnPicture("PXD1/THEEND")); }},
};

class DemoHeadless : public ::testing::Test {
 protected:
  // One run for every test of the suite: its exit status, output and frames.
  static void SetUpTestSuite() {
    work_ = new TempFolder;
    const auto game = demo::CopyGame(work_->path(), "headless");
    std::vector<std::string> args = {std::string(SL_BIN_DIR) + "/headless-run", game.string(), "--until", "60000"};
    for (const Moment& moment : kMoments) {
      args.push_back("--frame");
      args.push_back(std::to_string(moment.ms) + "=" + FramePath(moment).string());
    }
    demo::ChildProcess run;
    if (run.Start(args, {}, (work_->path() / "output.txt").string())) status_ = run.Wait(std::chrono::seconds(120));
    output_ = run.Output();
  }
  static void TearDownTestSuite() {
    delete work_;
    work_ = nullptr;
  }

  static std::filesystem::path FramePath(const Moment& moment) {
    return work_->path() / (std::to_string(moment.ms) + ".bmp");
  }

  static TempFolder* work_;
  static std::optional<int> status_;
  static std::string output_;
};

TempFolder* DemoHeadless::work_ = nullptr;
std::optional<int> DemoHeadless::status_;
std::string DemoHeadless::output_;

TEST_F(DemoHeadless, PlaysToItsEndWithoutAMessageBox) {
  EXPECT_EQ(status_, 0) << output_;
  EXPECT_EQ(output_.find("msgbox"), std::string::npos) << output_;
}

TEST_F(DemoHeadless, ShowsEachSceneAsItsScriptComposesIt) {
  for (const Moment& moment : kMoments) {
    SCOPED_TRACE(moment.scene);
    EXPECT_EQ(demo::CompareColours(moment.screen().GetPicture(), demo::ReadPicture(FramePath(moment))), "");
  }
}

}  // namespace
