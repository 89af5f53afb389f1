// Commands that no menu or key issues, handed to a running copy of the demo
// by a second `storylathe --command ID`: the game takes the listed ids,
// refuses any other, and the second copy says which by its exit status.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/ChildProcess.h"
#include "e2e/DemoGame.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

class OutsideCommandTest : public ::testing::Test {
 protected:
  // The demo on the headless backend, its clock running until a command ends it.
  void StartGame() {
    game_ = demo::CopyGame(work_.path(), "commands");
    ASSERT_TRUE(game_program_.Start({std::string(SL_BIN_DIR) + "/headless-run", game_.string(), "--until",
                                     "4000000000", "--boxes", "yes"},
                                    Environment(), (work_.path() / "game.txt").string()));
  }

  struct Handed {
    int status = -1;
    std::string output;
  };
  Handed HandOver(const std::string& id) {
    demo::ChildProcess second;
    Handed handed;
    const std::string output = (work_.path() / "second.txt").string();
    if (second.Start({std::string(SL_BIN_DIR) + "/storylathe", "--command", id, game_.string()}, Environment(), output))
      handed.status = second.Wait(60s).value_or(-1);
    handed.output = second.Output();
    return handed;
  }

  // The game answers once its lock and socket are up: an id it refuses
  // tells that without changing anything.
  bool WaitUntilTheGameAnswers() {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (HandOver("40000").output.find("refused") != std::string::npos) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  // What the game printed, once it contains `text` (or the wait gave up).
  std::string GameOutputWith(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    std::string output = game_program_.Output();
    while (output.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(20ms);
      output = game_program_.Output();
    }
    return output;
  }

  std::vector<std::string> Environment() const {
    return {"XDG_RUNTIME_DIR=" + work_.str(), "XDG_CONFIG_HOME=" + work_.str()};
  }

  TempFolder work_;
  std::filesystem::path game_;
  demo::ChildProcess game_program_;
};

}  // namespace

TEST_F(OutsideCommandTest, NoRunningGameTakesACommand) {
  game_ = demo::CopyGame(work_.path(), "nobody");
  const Handed handed = HandOver("32775");
  EXPECT_EQ(handed.status, 1);
  EXPECT_NE(handed.output.find("no game"), std::string::npos) << handed.output;
  EXPECT_EQ(HandOver("seven").status, 3) << "not a number: the command line is wrong";
}

TEST_F(OutsideCommandTest, TheSettingsCommandOpensTheSheetAndOtherIdsAreRefused) {
  StartGame();
  ASSERT_TRUE(WaitUntilTheGameAnswers()) << game_program_.Output();
  const Handed refused = HandOver("99999");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.output.find("refused command 99999"), std::string::npos) << refused.output;
  EXPECT_EQ(HandOver("32802").status, 1) << "the skip command has its own buttons and keys";
  EXPECT_EQ(HandOver("32775").status, 0);
  const std::string output = GameOutputWith("dialog open");
  EXPECT_NE(output.find("dialog open Properties"), std::string::npos) << output;
  EXPECT_NE(output.find("refused a request from another program: command 99999"), std::string::npos) << output;
}

TEST_F(OutsideCommandTest, TheExitCommandAsksAndEndsTheGame) {
  StartGame();
  ASSERT_TRUE(WaitUntilTheGameAnswers()) << game_program_.Output();
  EXPECT_EQ(HandOver("32801").status, 0);
  EXPECT_EQ(game_program_.Wait(60s), std::optional<int>(0)) << game_program_.Output();
  EXPECT_NE(game_program_.Output().find("| Do you want to quit? |"), std::string::npos) << game_program_.Output();
}
