// The demo's farewell movie: after the end card's click it plays over the
// card in its rectangle, the evening first and the night at its end, and
// the game ends with it; a click stops it at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "e2e/ChildProcess.h"
#include "e2e/DemoGame.h"
#include "e2e/DemoScenes.h"
#include "support/TempFolder.h"

namespace {

constexpr RECT kMovieRect{200, 150, 600, 450};
constexpr int kBar = 20;  // the movie's progress bar at its bottom
// Up to the end card, through the no answer, and the card's click at 5500.
const char kToTheMovie[] =
    "1500 ldown 400 300\n1520 lup 400 300\n3000 ldown 400 300\n3020 lup 400 300\n"
    "3500 move 510 150\n3900 ldown 510 150\n3920 lup 510 150\n5500 ldown 400 300\n5520 lup 400 300\n";

struct Played {
  int status = -1;
  unsigned movieAt = 0, endAt = 0;
};

Played Play(const TempFolder& work, const std::string& events, const std::vector<std::pair<int, std::string>>& frames) {
  const auto game = demo::CopyGame(work.path(), "movie");
  const auto eventsFile = work.Write("events.txt", events);
  const std::string trace = (work.path() / "trace.txt").string();
  std::vector<std::string> args = {std::string(SL_BIN_DIR) + "/headless-run", game.string(), "--until", "60000",
                                   "--events", eventsFile.string(), "--trace", trace};
  for (const auto& [ms, name] : frames) {
    args.push_back("--frame");
    args.push_back(std::to_string(ms) + "=" + (work.path() / name).string());
  }
  demo::ChildProcess program;
  Played played;
  if (program.Start(args, {}, (work.path() / "output.txt").string())) played.status = program.Wait(std::chrono::seconds(120)).value_or(-1);
  EXPECT_EQ(program.Output().find("msgbox"), std::string::npos) << program.Output();
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    unsigned ms = 0;
    char name[32];
    if (std::sscanf(line.c_str(), "%u step START %*u %31s", &ms, name) != 2) continue;
    if (std::string(name) == "MOVIE") played.movieAt = ms;
    if (std::string(name) == "END") played.endAt = ms;
  }
  return played;
}

TEST(DemoMovie, TheFarewellMoviePlaysOverTheEndCardAndTheGameEndsWithIt) {
  TempFolder work;
  const Played run = Play(work, kToTheMovie, {{6000, "evening.bmp"}, {7800, "night.bmp"}});
  EXPECT_EQ(run.status, 0);
  EXPECT_NEAR(static_cast<double>(run.endAt - run.movieAt), 2933, 80) << "the movie's 44 pictures at 15 a second";
  const Picture evening = demo::ReadPicture(work.path() / "evening.bmp");
  const Picture night = demo::ReadPicture(work.path() / "night.bmp");
  EXPECT_LT(demo::MeanDifferenceFromPicture(evening, demo::DrawnPicture("PXD/EVENING"), kMovieRect, kBar), 12);
  EXPECT_LT(demo::MeanDifferenceFromPicture(night, demo::DrawnPicture("PXD1/NIGHT"), kMovieRect, kBar), 12);
  EXPECT_EQ(demo::CompareColours(demo::scenes::EndCard(), night, kMovieRect), "") << "the card stays around it";
}

TEST(DemoMovie, AClickStopsTheMovieAndTheGameEnds) {
  TempFolder work;
  const Played run = Play(work, std::string(kToTheMovie) + "6500 ldown 400 300\n6520 lup 400 300\n", {});
  EXPECT_EQ(run.status, 0);
  EXPECT_NEAR(static_cast<double>(run.endAt), 6520, 20);
}

}  // namespace
