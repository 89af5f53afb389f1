// MOVIE: the path from the data folder (".AVI" added to a name without an
// extension), the volume from the music settings, the wait for the end, and
// the messages of a movie that does not open or start.
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "graphics/MoviePlayer.h"
#include "platform/api/ProgramFolder.h"
#include "support/MovieFixtures.h"
#include "support/ScenarioRig.h"
#include "support/TempFolder.h"

namespace {

// The interpreter asks the host for its player, so a test decides through this field whether there
// is one; null stands for no player.
class MovieHost : public CFakeScenarioHost {
 public:
  CMoviePlayer* GetMoviePlayer() override { return player; }
  CMoviePlayer* player = nullptr;
};

class MovieOpcodeTest : public ::testing::Test {
 protected:
  MovieOpcodeTest() {
    SetProgramFolder(program.str());
    app = std::make_unique<CGameApp>();
    app->dataDir = data.SystemPath();
    app->musicOn = 1;
    app->musicVolume = 90;
    rig.host.player = &player;
  }
  ~MovieOpcodeTest() override {
    // The app goes first and the program folder is emptied after it. Both temporary folders still
    // exist at this point, because members are destroyed after this body.
    app.reset();
    SetProgramFolder("");
  }
  void Movie(const std::string& file, int pictures) {
    // A failed ASSERT leaves this helper only, so the test itself would run on without its movie
    // file.
    ASSERT_TRUE(WriteColourMovie((data.path() / file).string(), ColourMovieSpec(32, 32, 10, pictures, 0)));
  }

  TempFolder program, data;
  std::unique_ptr<CGameApp> app;
  BasicScenarioRig<MovieHost> rig;
  CMoviePlayer player{nullptr};
};

TEST_F(MovieOpcodeTest, ANameWithoutExtensionPlaysTheAviAndWaitsForTheEnd) {
  Movie("OPENING.AVI", 5);
  rig.Add("START", "MOVIE v:10 v:20 v:64 v:48 \"OPENING\"\n11 \"after\"\nEND\n");
  // Run gives true because the movie instruction is still pending. The empty probes below show
  // that the line behind it, which records "after", has not run yet.
  ASSERT_TRUE(rig.Run(200));
  EXPECT_EQ(player.state, CMoviePlayer::kRunning);
  EXPECT_EQ(player.volumeLevel, 90);
  EXPECT_EQ(rig.Interp().GetPendingOpcode(), 243);
  EXPECT_EQ(rig.probes, "");
  EXPECT_TRUE(rig.host.boxes.empty());
  // The operands are a position and a size, so the right edge is 10 + 64 = 74.
  EXPECT_EQ(player.videoRect.right, 74);
  // The end notification stops the movie and completes the instruction.
  rig.Interp().CompleteInstruction();
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, "after");
}

TEST_F(MovieOpcodeTest, ANameWithAnExtensionIsPlayedUnchangedAndMusicOffIsSilent) {
  Movie("END.MPG", 3);
  // The volume setting stays at the fixture's 90; musicOn alone brings the player's level down to
  // 0.
  app->musicOn = 0;
  rig.Add("START", "MOVIE v:0 v:0 v:32 v:32 \"END.MPG\"\nEND\n");
  ASSERT_TRUE(rig.Run(50));
  EXPECT_EQ(player.state, CMoviePlayer::kRunning);
  EXPECT_EQ(player.volumeLevel, 0);
}

TEST_F(MovieOpcodeTest, AMovieThatDoesNotOpenShowsBothMessagesAndGoesOn) {
  // The file exists but holds plain text, so opening it fails. The script then does not wait and
  // runs through to END.
  data.Write("BROKEN.AVI", "not a movie");
  rig.Add("START", "MOVIE v:0 v:0 v:32 v:32 \"BROKEN\"\n11 \"after\"\nEND\n");
  EXPECT_FALSE(rig.Run());
  ASSERT_EQ(rig.host.boxes.size(), 2u);
  EXPECT_EQ(rig.host.boxes[0].text, "Formatting movie has failed.");
  EXPECT_EQ(rig.host.boxes[1].text, "Playing " + data.SystemPath() + "BROKEN.AVI has failed.");
  EXPECT_EQ(rig.host.boxes[1].type, static_cast<UINT>(MB_OK));
  EXPECT_EQ(rig.probes, "after");
}

TEST_F(MovieOpcodeTest, WithoutAPlayerOnlyThePlayMessageShows) {
  // The path in the message still gets its folder and ".AVI", although nothing can play it.
  rig.host.player = nullptr;
  rig.Add("START", "MOVIE v:0 v:0 v:32 v:32 \"OPENING\"\nEND\n");
  EXPECT_FALSE(rig.Run());
  ASSERT_EQ(rig.host.boxes.size(), 1u);
  EXPECT_EQ(rig.host.boxes[0].text, "Playing " + data.SystemPath() + "OPENING.AVI has failed.");
}

}  // namespace
