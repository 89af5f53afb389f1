// The demo game in a real window: the desktop program on a virtual X server,
// with SDL's dummy audio. It must show its first picture (read back from what
// the renderer presented) and close cleanly when asked to.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "e2e/ChildProcess.h"
#include "e2e/DemoGame.h"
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
                                    std::chrono::seconds timeout) {
  std::string difference = "nothing was presented";
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(file)) {
      difference = demo::CompareColours(expected, demo::ReadPicture(file));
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

TEST(DemoWindow, ShowsItsFirstPictureAndClosesWhenAsked) {
  TempFolder work;
  const auto game = demo::CopyGame(work.path(), "window");
  VirtualDisplay display;
  ASSERT_TRUE(display.Start((work.path() / "xvfb.txt").string())) << display.Output();

  const auto presented = work.path() / "presented.bmp";
  demo::ChildProcess gameProgram;
  ASSERT_TRUE(gameProgram.Start({std::string(SL_BIN_DIR) + "/storylathe", game.string()},
                                {"DISPLAY=" + display.Name(), "SDL_AUDIODRIVER=dummy", SanitizerOptionsForDesktopLibraries(),
                                 "SL_PRESENTED_FRAME_BMP=" + presented.string()},
                                (work.path() / "output.txt").string()));

  const Picture title = demo::ExpectedScreen().Opaque(demo::DrawnPicture("PXD1/TITLE")).GetPicture();
  EXPECT_EQ(WaitForPresentedPicture(presented, title, 30s), "") << gameProgram.Output();

  // A close request of the desktop, while the game still plays; SDL turns it
  // into the window's close.
  ASSERT_EQ(gameProgram.Wait(0ms), std::nullopt) << "the game ended before it was asked to close";
  gameProgram.Signal(SIGTERM);
  EXPECT_EQ(gameProgram.Wait(20s), 0) << gameProgram.Output();
}

}  // namespace
