// The demo game in a real window: the desktop program on a virtual X server,
// with SDL's dummy audio. It must show its first picture (read back from what
// the renderer presented), take the player's clicks made through the X
// server, and close cleanly when asked to and the player says yes.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "e2e/ChildProcess.h"
#include "e2e/DemoGame.h"
#include "e2e/DemoScenes.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

// A virtual X server on a free display; its number is read from the
// descriptor it writes it to once it accepts clients.
class VirtualDisplay {
 public:
  bool Start(const std::string& outputFile) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const bool started = server_.Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                                        "-nolisten", "tcp"},
                                       {}, outputFile, fds[1]);
    ::close(fds[1]);
    std::string number;
    pollfd ready = {fds[0], POLLIN, 0};
    char c = 0;
    while (started && ::poll(&ready, 1, 10000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    name_ = number.empty() ? "" : ":" + number;
    return !name_.empty();
  }
  ~VirtualDisplay() {
    server_.Signal(SIGTERM);
    server_.Wait(5s);
  }
  const std::string& Name() const { return name_; }
  std::string Output() const { return server_.Output(); }

 private:
  demo::ChildProcess server_;
  std::string name_;
};

// Waits until the frame that is rewritten at every present shows the
// expected picture; the last difference when it never does.
std::string WaitForPresentedPicture(const std::filesystem::path& file, const Picture& expected,
                                    std::chrono::seconds timeout, const RECT& skipped = {}) {
  std::string difference = "nothing was presented";
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(file)) {
      difference = demo::CompareColours(expected, demo::ReadPicture(file), skipped);
      if (difference.empty()) return {};
    }
    std::this_thread::sleep_for(20ms);
  }
  return difference;
}

// Under the sanitizers the desktop's own libraries (D-Bus, the GL driver,
// which is unloaded before the leak check can name it) leave allocations
// behind that are not ours; the leak check is left to the headless run of the
// same engine, every other check of the sanitizers stays on.
std::string SanitizerOptionsForDesktopLibraries() {
  const char* options = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (options ? options : "") + ":detect_leaks=0";
}

// The demo on a virtual display, its presented frames written to a file.
class DemoWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = demo::CopyGame(work_.path(), "window");
    ASSERT_TRUE(display_.Start((work_.path() / "xvfb.txt").string())) << display_.Output();
    ASSERT_TRUE(gameProgram_.Start({std::string(SL_BIN_DIR) + "/storylathe", game_.string()},
                                   {"DISPLAY=" + display_.Name(), "SDL_AUDIODRIVER=dummy",
                                    SanitizerOptionsForDesktopLibraries(), "SL_PRESENTED_FRAME_BMP=" + presented_.string()},
                                   (work_.path() / "output.txt").string()));
  }
  // A game still playing would ask before closing: it is ended outright.
  void TearDown() override {
    if (gameProgram_.Wait(0ms) == std::nullopt) gameProgram_.Signal(SIGKILL);
    gameProgram_.Wait(20s);
  }

  // A click of the left button at a point of the game's window, made by the
  // X server's own input: press and release with no delay between them.
  void ClickAt(int x, int y) {
    demo::ChildProcess tool;
    const std::string title = "^" + std::string("StoryLathe Demo window ") + std::to_string(::getpid()) + "$";
    ASSERT_TRUE(tool.Start({"xdotool", "search", "--sync", "--name", title, "mousemove", "--window", "%1",
                            std::to_string(x), std::to_string(y), "click", "1"},
                           {"DISPLAY=" + display_.Name()}, (work_.path() / "xdotool.txt").string()));
    ASSERT_EQ(tool.Wait(20s), 0) << tool.Output();
  }

  TempFolder work_;
  std::filesystem::path game_;
  VirtualDisplay display_;
  std::filesystem::path presented_ = work_.path() / "presented.bmp";
  demo::ChildProcess gameProgram_;
};

TEST_F(DemoWindow, ShowsItsFirstPictureAndClosesWhenAsked) {
  using namespace demo::scenes;
  EXPECT_EQ(WaitForPresentedPicture(presented_, Title(), 30s), "") << gameProgram_.Output();

  // A close request of the desktop, while the game still plays; SDL turns it
  // into the window's close, which asks first.
  ASSERT_EQ(gameProgram_.Wait(0ms), std::nullopt) << "the game ended before it was asked to close";
  gameProgram_.Signal(SIGTERM);
  ASSERT_EQ(WaitForPresentedPicture(presented_, QuitQuestionOver(ExpectedScreen().Opaque(DrawnPicture("PXD1/TITLE"))),
                                    30s),
            "")
      << gameProgram_.Output();
  ClickAt(kQuitYes.x, kQuitYes.y);
  EXPECT_EQ(gameProgram_.Wait(20s), 0) << gameProgram_.Output();
}

TEST_F(DemoWindow, AClickOnTheMenuButtonOpensTheSystemMenu) {
  using namespace demo::scenes;
  ASSERT_EQ(WaitForPresentedPicture(presented_, Title(), 30s), "") << gameProgram_.Output();
  ClickAt(400, 300);
  ASSERT_EQ(WaitForPresentedPicture(presented_, EveningWithMessageFrame(), 30s, kTextLine), "")
      << gameProgram_.Output();
  ClickAt(kMenuButton.x, kMenuButton.y);
  EXPECT_EQ(WaitForPresentedPicture(presented_, MenuOverEvening(-1), 30s, kTextLine), "") << gameProgram_.Output();
}

TEST_F(DemoWindow, ThePropertiesCommandOpensTheSettingsSheetAndEscapeClosesIt) {
  using namespace demo::scenes;
  ASSERT_EQ(WaitForPresentedPicture(presented_, Title(), 30s), "") << gameProgram_.Output();
  demo::ChildProcess command;
  ASSERT_TRUE(command.Start({std::string(SL_BIN_DIR) + "/storylathe", "--command", "32775", game_.string()},
                            {"DISPLAY=" + display_.Name()}, (work_.path() / "command.txt").string()));
  ASSERT_EQ(command.Wait(20s), 0) << command.Output();
  // The sheet is a window of its own on the desktop; Escape, typed into it, closes it.
  demo::ChildProcess escape;
  ASSERT_TRUE(escape.Start({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Properties$", "windowfocus",
                            "--sync", "%1", "key", "Escape"},
                           {"DISPLAY=" + display_.Name()}, (work_.path() / "escape.txt").string()));
  // The sheet may be gone before the tool is done with the key, which it reports.
  escape.Wait(20s);
  bool gone = false;
  for (int i = 0; i < 200 && !gone; ++i) {
    demo::ChildProcess search;
    ASSERT_TRUE(search.Start({"xdotool", "search", "--onlyvisible", "--name", "^Properties$"}, {"DISPLAY=" + display_.Name()},
                             (work_.path() / "search.txt").string()));
    gone = search.Wait(20s) != 0;
    if (!gone) std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(gone) << "the settings sheet is still open";
  // The game plays on, its picture painted again where the sheet was.
  EXPECT_EQ(gameProgram_.Wait(0ms), std::nullopt);
  EXPECT_EQ(WaitForPresentedPicture(presented_, Title(), 30s), "") << gameProgram_.Output();
}

// The farewell movie after the end card, in the real window: the presented
// frames show the evening's picture in the movie's rectangle, then the night's.
TEST_F(DemoWindow, TheFarewellMoviePlaysInTheWindow) {
  using namespace demo::scenes;
  ASSERT_EQ(WaitForPresentedPicture(presented_, Title(), 30s), "") << gameProgram_.Output();
  ClickAt(400, 300);
  ASSERT_EQ(WaitForPresentedPicture(presented_, EveningWithMessageFrame(), 30s, kTextLine), "")
      << gameProgram_.Output();
  // The message types for under a second; a click before its end would only finish it.
  std::this_thread::sleep_for(3s);
  ClickAt(400, 300);
  ASSERT_EQ(WaitForPresentedPicture(presented_, Asking().GetPicture(), 30s), "") << gameProgram_.Output();
  ClickAt(510, 150);
  ASSERT_EQ(WaitForPresentedPicture(presented_, EndCard(), 30s, kLanternLine), "") << gameProgram_.Output();
  ClickAt(400, 300);
  constexpr RECT kMovie{200, 150, 600, 450};
  for (const char* scene : {"PXD/EVENING", "PXD1/NIGHT"}) {
    const Picture art = demo::DrawnPicture(scene);
    double difference = 255;
    for (auto end = std::chrono::steady_clock::now() + 30s; difference >= 12 && std::chrono::steady_clock::now() < end;) {
      if (std::filesystem::exists(presented_))
        difference = demo::MeanDifferenceFromPicture(demo::ReadPicture(presented_), art, kMovie, 20);
      std::this_thread::sleep_for(20ms);
    }
    EXPECT_LT(difference, 12) << scene << " " << gameProgram_.Output();
  }
  EXPECT_EQ(gameProgram_.Wait(20s), 0) << "the game ends with the movie " << gameProgram_.Output();
}

}  // namespace
