// The demo game played to its end on the headless backend, through the
// headless-run program as a porter would run it: it must end with its END
// instruction without a single message box.
#include <gtest/gtest.h>

#include <chrono>

#include "e2e/ChildProcess.h"
#include "e2e/DemoGame.h"
#include "support/TempFolder.h"

namespace {

class DemoHeadless : public ::testing::Test {
 protected:
  // The run, once for every test of the suite: its exit status and output.
  static void SetUpTestSuite() {
    work_ = new TempFolder;
    const auto game = demo::CopyGame(work_->path(), "headless");
    std::vector<std::string> args = {std::string(SL_BIN_DIR) + "/headless-run", game.string(), "--until", "60000"};
    demo::ChildProcess run;
    if (run.Start(args, {}, (work_->path() / "output.txt").string())) status_ = run.Wait(std::chrono::seconds(120));
    output_ = run.Output();
  }
  static void TearDownTestSuite() {
    delete work_;
    work_ = nullptr;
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

}  // namespace
