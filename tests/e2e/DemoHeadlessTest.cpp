// The demo game played to its end on the headless backend, through the
// headless-run program as a porter would run it, with the player's moves and
// clicks scripted: it must end with its END instruction without a single
// message box, and the screen at fixed times must show exactly what the
// script composes there, computed from the drawn pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "e2e/ChildProcess.h"
#include "e2e/DemoGame.h"
#include "e2e/DemoScenes.h"
#include "support/SoundFiles.h"
#include "support/SoundTestKit.h"
#include "support/TempFolder.h"

namespace {

using namespace demo::scenes;

// A frame to capture and the picture it must show; inside `text`, when one is
// given, the font's glyphs stand in for the picture's pixels instead.
struct Moment {
  int ms;
  const char* what;
  Picture expected;
  RECT text = {};
  // When given, only this part of the frame is compared.
  RECT only = {};
  // Colours may differ by this much: the options panel is drawn keyed over
  // the game view, so its opaque pixels keep 1/256 of what lay below.
  int tolerance = 0;
};

struct PlayResult {
  std::optional<int> status;
  std::string output;
};

std::filesystem::path FramePath(const TempFolder& work, const Moment& moment) {
  return work.path() / (std::to_string(moment.ms) + ".bmp");
}

// Plays a copy of the demo with the events given, capturing the moments
// (and the sound, into the file when one is named).
PlayResult PlayDemo(const TempFolder& work, const std::string& events, const std::vector<Moment>& moments,
                    const std::vector<std::string>& environment = {}, const std::string& audioFile = "") {
  const auto game = demo::CopyGame(work.path(), "headless");
  const auto eventsFile = work.Write("events.txt", events);
  std::vector<std::string> args = {std::string(SL_BIN_DIR) + "/headless-run", game.string(), "--until", "60000",
                                   "--events", eventsFile.string()};
  if (!audioFile.empty()) {
    args.push_back("--audio");
    args.push_back(audioFile);
  }
  for (const Moment& moment : moments) {
    args.push_back("--frame");
    args.push_back(std::to_string(moment.ms) + "=" + FramePath(work, moment).string());
  }
  demo::ChildProcess program;
  PlayResult run;
  if (program.Start(args, environment, (work.path() / "output.txt").string())) run.status = program.Wait(std::chrono::seconds(120));
  run.output = program.Output();
  return run;
}

void ExpectCleanEndAndMoments(const TempFolder& work, const PlayResult& run, const std::vector<Moment>& moments) {
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("msgbox"), std::string::npos) << run.output;
  for (const Moment& moment : moments) {
    SCOPED_TRACE(std::to_string(moment.ms) + " ms: " + moment.what);
    const Picture frame = demo::ReadPicture(FramePath(work, moment));
    if (moment.only.right > moment.only.left) {
      EXPECT_EQ(demo::CompareRegion(moment.expected, frame, moment.only, moment.tolerance), "");
      continue;
    }
    EXPECT_EQ(demo::CompareColours(moment.expected, frame, moment.text, moment.tolerance), "");
    if (moment.text.right > moment.text.left) {
      EXPECT_EQ(demo::CompareTextLine(moment.expected, frame, moment.text), "");
    }
  }
}

// A click that leaves the title, one that ends the message, then the mouse
// over one of the answers and a click on it.
std::string EventsUpToTheAnswer(int x) {
  const std::string at = std::to_string(x) + " 150\n";
  return "1500 ldown 400 300\n1520 lup 400 300\n3000 ldown 400 300\n3020 lup 400 300\n"
         "3500 move " + at + "3900 ldown " + at + "3920 lup " + at;
}

TEST(DemoHeadless, AYesLightsTheLanternsOneByOne) {
  TempFolder work;
  const std::string events = EventsUpToTheAnswer(290) + "7500 ldown 400 300\n7520 lup 400 300\n";
  const std::vector<Moment> moments = {
      {1000, "the title waits for a click", Title()},
      {2500, "the message waits for a click", EveningWithMessageFrame(), kTextLine},
      {3400, "the question waits, the message window gone", Asking().GetPicture()},
      {3700, "the mouse lights up yes", AskingWithHighlight(kYesLeft)},
      {4300, "the night", Night(0)},
      {4600, "one lantern", Night(1)},
      {5000, "two lanterns", Night(2)},
      {5500, "three lanterns", Night(3)},
      {7000, "the end card waits for a click", EndCard(), kLanternLine},
  };
  const PlayResult run = PlayDemo(work, events, moments);
  ExpectCleanEndAndMoments(work, run, moments);
}

// The music plays under the title, the evening and the night, with the
// keeper's voice and the chime of the answer over it; BGMSTOP leaves the end
// card silent.
TEST(DemoHeadless, MusicPlaysUnderTheScenesAndTheEndCardIsSilent) {
  TempFolder work;
  const std::string events = EventsUpToTheAnswer(290) + "7500 ldown 400 300\n7520 lup 400 300\n";
  const std::string audio = (work.path() / "mix.wav").string();
  const PlayResult run = PlayDemo(work, events, {}, {}, audio);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("msgbox"), std::string::npos) << run.output;
  const CapturedMix mix = ReadCapturedMix(audio);
  ASSERT_GT(mix.rate, 0u);
  auto level = [&](int fromMs, int toMs) {
    return ChannelRms(mix.samples, 0, mix.FrameAt(fromMs), mix.FrameAt(toMs) - mix.FrameAt(fromMs));
  };
  EXPECT_GT(level(600, 1400), 200) << "the title's music";
  EXPECT_GT(level(2000, 2900), 200) << "the evening's music and the voice";
  EXPECT_GT(level(4400, 5400), 200) << "the night's music";
  // The third lantern's second has passed by 6700 ms.
  EXPECT_EQ(level(6700, 7400), 0) << "the end card after BGMSTOP";
}

TEST(DemoHeadless, ANoLeavesTheNightDark) {
  TempFolder work;
  const std::string events = EventsUpToTheAnswer(510) + "5500 ldown 400 300\n5520 lup 400 300\n";
  const std::vector<Moment> moments = {
      {3700, "the mouse lights up no", AskingWithHighlight(kNoLeft)},
      {4300, "the night stays dark", Night(0)},
      {5000, "the end card waits for a click", EndCard(), kLanternLine},
  };
  const PlayResult run = PlayDemo(work, events, moments);
  ExpectCleanEndAndMoments(work, run, moments);
}

// A tap (a touchpad's tap-to-click, a key struck fast) brings the press and
// the release at the same millisecond: every wait still takes it.
TEST(DemoHeadless, TapsWithPressAndReleaseTogetherPlayToTheEnd) {
  const std::string click = "ldown 400 300\n{} lup 400 300\n", enter = "keydown RETURN\n{} keyup RETURN\n";
  for (const std::string& tap : {click, enter}) {
    SCOPED_TRACE(tap);
    auto at = [&](int ms) {
      std::string line = std::to_string(ms) + " " + tap;
      return line.replace(line.find("{}"), 2, std::to_string(ms));
    };
    // Enter answers for the region under the mouse.
    const std::string events = at(1500) + at(3000) + "3500 move 290 150\n" +
                               (tap == click ? "3900 ldown 290 150\n3900 lup 290 150\n" : at(3900)) + at(7500);
    TempFolder work;
    const std::vector<Moment> moments = {
        {2500, "the message waits for a click", EveningWithMessageFrame(), kTextLine},
        {5500, "three lanterns", Night(3)},
        {7000, "the end card waits for a click", EndCard(), kLanternLine},
    };
    const PlayResult run = PlayDemo(work, events, moments);
    ExpectCleanEndAndMoments(work, run, moments);
  }
}

// The close asks over the title; a tap on yes, press and release together,
// answers it and the game ends long before its time.
TEST(DemoHeadless, ATapAnswersTheQuitQuestion) {
  TempFolder work;
  const std::string yes = std::to_string(kQuitYes.x) + " " + std::to_string(kQuitYes.y) + "\n";
  const std::string events = "1000 close\n1500 move " + yes + "1600 ldown " + yes + "1600 lup " + yes;
  const PlayResult run = PlayDemo(work, events, {});
  ExpectCleanEndAndMoments(work, run, {});
}

std::string At(int ms, const std::string& event, POINT pt) {
  return std::to_string(ms) + " " + event + " " + std::to_string(pt.x) + " " + std::to_string(pt.y) + "\n";
}

// The message window's menu button opens the system menu over the frozen
// evening; its buttons slide in, the mouse lights one, Esc closes it and the
// story goes on where it waited.
TEST(DemoHeadless, TheMenuButtonOpensTheSystemMenu) {
  TempFolder work;
  const std::string events = "1500 ldown 400 300\n1520 lup 400 300\n" + At(2400, "move", kMenuButton) +
                             At(2500, "ldown", kMenuButton) + At(2510, "lup", kMenuButton) + "2700 move 650 210\n" +
                             "3000 keydown ESCAPE\n3010 keyup ESCAPE\n" + "3500 ldown 400 300\n3520 lup 400 300\n" +
                             "4000 move 510 150\n4400 ldown 510 150\n4420 lup 510 150\n6500 ldown 400 300\n"
                             "6520 lup 400 300\n";
  const std::vector<Moment> moments = {
      {2450, "the mouse lights the menu button", EveningWithMessageWindow(1).GetPicture(), kTextLine},
      {2800, "the menu, options lit", MenuOverEvening(2), kTextLine},
      {3300, "the menu closed, the message waits", EveningWithMessageFrame(), kTextLine},
      {6000, "the end card waits for a click", EndCard(), kLanternLine},
  };
  const PlayResult run = PlayDemo(work, events, moments);
  ExpectCleanEndAndMoments(work, run, moments);
}

// Through the menu to the options, where the music slider is set, OK, then
// through the menu to the information page and back; the game goes on to
// its end and keeps the new music volume with the player's settings.
TEST(DemoHeadless, OptionsAndTheInformationPageFromTheMenu) {
  TempFolder work;
  const auto settings = work.path() / "config" / "storylathe" / "SOFTWARE" / "StoryLathe" / "Demo";
  std::filesystem::create_directories(settings);
  const POINT options{650, 210}, info{650, 310}, music{600, 130}, ok{608, 496};
  // The first change of the music level after the game became active waits
  // 400 ms for the sound device (as after every reactivation), so the next
  // click comes later.
  const std::string events =
      "1500 ldown 400 300\n1520 lup 400 300\n" + At(2400, "move", kMenuButton) + At(2500, "ldown", kMenuButton) +
      At(2510, "lup", kMenuButton) + At(2700, "move", options) + At(2800, "ldown", options) +
      At(2810, "lup", options) + At(3400, "move", music) + At(3450, "ldown", music) + At(3460, "lup", music) +
      At(4000, "move", ok) + At(4100, "ldown", ok) + At(4110, "lup", ok) + At(4750, "move", kMenuButton) +
      At(4800, "ldown", kMenuButton) + At(4810, "lup", kMenuButton) + At(5000, "move", info) +
      At(5100, "ldown", info) + At(5110, "lup", info) + "5700 wheel -120\n5900 keydown ESCAPE\n5910 keyup ESCAPE\n" +
      "6700 ldown 400 300\n6720 lup 400 300\n7200 move 510 150\n7600 ldown 510 150\n7620 lup 510 150\n"
      "9500 ldown 400 300\n9520 lup 400 300\n";
  const std::vector<Moment> moments = {
      {3300, "the options screen's buttons", OptionButtons(), {}, kOptionButtons, 1},
      {3950, "the music slider at 127, lit", MusicSliderLit(127), {}, kMusicRow, 1},
      {4700, "OK closed the options and the menu", EveningWithMessageFrame(), kTextLine},
      {5600, "the information page at its top", InfoPage(0)},
      {5800, "a wheel step down", InfoPage(16)},
      {6500, "Esc went back to the game", EveningWithMessageFrame(), kTextLine},
      {9000, "the end card waits for a click", EndCard(), kLanternLine},
  };
  const PlayResult run = PlayDemo(work, events, moments, {"XDG_CONFIG_HOME=" + (work.path() / "config").string()});
  ExpectCleanEndAndMoments(work, run, moments);
  // "UserSetup": full screen, reserved, voice, sound and music switches, then
  // the voice, sound-effect and music volumes.
  std::ifstream in(settings / "UserSetup", std::ios::binary);
  const std::string setup((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(setup.size(), 10u);
  EXPECT_EQ(static_cast<unsigned char>(setup[7]), 127);
}

}  // namespace
