/*
 * Plays small generated movies through the DirectShow-style filter graph and checks what reaches
 * the screen frame and the audio output. Time moves only when a test advances the platform's
 * virtual clock, so pictures, sound and the end of the movie can be compared with exact times.
 * Each test renders a file, sets up the window or the volume if it needs them, starts the graph
 * and then steps the clock. The fixture owns the platform, the audio output and the folder, while
 * each graph holds its own interface references.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/api/DirectShow.h"
#include "platform/api/ScreenFrame.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/MovieFixtures.h"
#include "support/SoundTestKit.h"
#include "support/TempFolder.h"

namespace {

// A made-up non-null handle; no window is created for it here.
const HWND kOwner = reinterpret_cast<HWND>(0x1000);

// Widens each char to one UTF-16 unit without decoding, so the paths passed in must be ASCII.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// One graph with every interface the player uses.
struct Graph {
  IGraphBuilder* builder = nullptr;
  IMediaControl* control = nullptr;
  IMediaEventEx* events = nullptr;
  IVideoWindow* video = nullptr;
  IBasicAudio* audio = nullptr;

  Graph() {
    EXPECT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                               reinterpret_cast<void**>(&builder)),
              S_OK);
    // Each query hands out another counted reference, which is why the destructor releases all
    // five pointers.
    builder->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
    builder->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(&events));
    builder->QueryInterface(IID_IVideoWindow, reinterpret_cast<void**>(&video));
    builder->QueryInterface(IID_IBasicAudio, reinterpret_cast<void**>(&audio));
  }
  ~Graph() {
    // The builder goes last, after the interfaces that were obtained from it.
    for (IUnknown* part : std::initializer_list<IUnknown*>{audio, video, events, control, builder}) part->Release();
  }
  HRESULT Render(const std::string& path) { return builder->RenderFile(Wide(path).c_str(), nullptr); }
  void Show(long x, long y, long w, long h) {
    video->put_Owner(reinterpret_cast<OAHWND>(kOwner));
    video->SetWindowPosition(x, y, w, h);
    video->put_Visible(OATRUE);
  }
  // Takes at most one event and, with a timeout of 0, does not wait for one. An event of another
  // kind is consumed and gives false, so callers have to keep polling.
  bool Completed() {
    LONG code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    return SUCCEEDED(events->GetEvent(&code, &p1, &p2, 0)) && code == EC_COMPLETE;
  }
};

// Rows are 800 pixels wide and stored one after another: pixel (100, 50) is at 50 * 800 + 100 =
// 40100.
DWORD FramePixel(int x, int y) { return CScreenFrame::Instance().Snapshot()[static_cast<size_t>(y) * 800 + x]; }

class FilterGraphTest : public ::testing::Test {
 protected:
  void SetUp() override { platform.AttachAudio(&sound); }
  // Members are destroyed in reverse order, so sound goes before platform. Detaching it here keeps
  // the platform from holding a pointer to a destroyed output.
  void TearDown() override { platform.AttachAudio(nullptr); }
  std::string Movie(const MovieSpec& spec, const std::string& name = "m.avi") {
    const std::string path = (folder.path() / name).string();
    EXPECT_TRUE(WriteColourMovie(path, spec));
    return path;
  }
  // Advances the clock until the graph reports its end; the milliseconds it took.
  DWORD RunToEnd(Graph& graph, DWORD limitMs) {
    // The check comes before the step, so a graph that has already ended gives 0. A result equal
    // to limitMs means that no end was seen.
    for (DWORD ms = 0; ms < limitMs; ++ms) {
      if (graph.Completed()) return ms;
      platform.Clock().Advance(1);
    }
    return limitMs;
  }

  CHeadlessPlatform platform;
  CHeadlessAudio sound{48000};
  TempFolder folder;
};

TEST_F(FilterGraphTest, PicturesAppearAtTheirTimeScaledToTheRectangleWithTheTone) {
  Graph graph;
  // 24 pictures at 12 a second make a movie of two seconds.
  ASSERT_EQ(graph.Render(Movie(ColourMovieSpec(160, 120, 12, 24, 22050))), S_OK);
  graph.Show(100, 50, 320, 240);
  sound.SetCapturing(true);
  ASSERT_EQ(graph.control->Run(), S_OK);
  for (DWORD t : {250u, 1000u, 1750u}) {
    // The times in the list are absolute, so only the difference is advanced: 250, 750 and 750 ms
    // from a clock at 0. The pictures due are then 3, 12 and 21.
    platform.Clock().Advance(t - platform.Clock().Milliseconds() + 0);
    const int due = static_cast<int>(platform.Clock().Milliseconds() * 12 / 1000);
    // The first and last pixels of the rectangle and one inside it: 100 + 320 - 1 = 419 and 50 +
    // 240 - 1 = 289.
    for (auto [x, y] : {std::pair{100, 50}, {419, 289}, {260, 170}}) {
      const int shown = MoviePictureOf(FramePixel(x, y));
      EXPECT_NEAR(shown, due, 1) << "at " << t << " ms, pixel " << x << "," << y;
    }
    EXPECT_EQ(FramePixel(99, 50), 0u);   // nothing outside the rectangle
    EXPECT_EQ(FramePixel(420, 290), 0u);
  }
  // The loop left the clock at 1750, and RunToEnd counts from there.
  const DWORD end = 1750 + RunToEnd(graph, 2000);
  EXPECT_NEAR(end, 2000, 60);
  // The tone: 440 Hz at half of full scale, RMS of a sine ~ 0.354 of full scale.
  const std::vector<int16_t> heard = sound.TakeCaptured();
  // The expected level is 0.5 * 32767 / 1.414, about 11585.
  EXPECT_NEAR(ChannelRms(heard, 0, 48000 / 10, 48000), 0.5 * 32767 / std::sqrt(2.0), 800);
}

TEST_F(FilterGraphTest, PauseHoldsPictureAndSoundUntilRunAgain) {
  Graph graph;
  ASSERT_EQ(graph.Render(Movie(ColourMovieSpec(64, 48, 10, 10, 22050))), S_OK);
  graph.Show(0, 0, 64, 48);
  ASSERT_EQ(graph.control->Run(), S_OK);
  platform.Clock().Advance(420);
  ASSERT_EQ(graph.control->Pause(), S_OK);
  // At 10 pictures a second, 420 ms falls within picture 4.
  const int held = MoviePictureOf(FramePixel(10, 10));
  EXPECT_NEAR(held, 4, 1);
  // Capturing starts only after the pause, so the second that follows must be pure silence.
  sound.SetCapturing(true);
  platform.Clock().Advance(1000);
  EXPECT_EQ(MoviePictureOf(FramePixel(10, 10)), held);
  EXPECT_EQ(ChannelRms(sound.TakeCaptured(), 0), 0.0);
  EXPECT_FALSE(graph.Completed());
  ASSERT_EQ(graph.control->Run(), S_OK);
  // Playback has to resume, not start over: 1000 - 420 = 580 ms remain, whereas a restart would
  // need the full 1000.
  EXPECT_NEAR(RunToEnd(graph, 2000), 580, 60);
}

TEST_F(FilterGraphTest, VolumeScalesTheSound) {
  Graph graph;
  ASSERT_EQ(graph.Render(Movie(ColourMovieSpec(32, 32, 10, 10, 22050))), S_OK);
  // The unit is a hundredth of a decibel: -2000 is -20 dB, a factor of 0.1, so the tone drops from
  // 0.5 to 0.05 of full scale.
  ASSERT_EQ(graph.audio->put_Volume(-2000), S_OK);  // a tenth of the level
  sound.SetCapturing(true);
  ASSERT_EQ(graph.control->Run(), S_OK);
  platform.Clock().Advance(600);
  EXPECT_NEAR(ChannelRms(sound.TakeCaptured(), 0, 4800, 19200), 0.05 * 32767 / std::sqrt(2.0), 120);
}

// Damaged and unusual files: the render fails, or the movie plays to an
// early end; never a crash, a hang or a read past the data.
TEST_F(FilterGraphTest, DamagedFilesFailOrEndEarly) {
  MovieSpec full = ColourMovieSpec(96, 64, 10, 20, 22050);
  const std::string good = Movie(full, "good.avi");
  std::ifstream in(good, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::string corrupted = bytes;
  // The first 600 bytes stay intact. XOR with a nonzero value guarantees that each byte it touches
  // really changes.
  for (size_t i = 600; i < corrupted.size(); i += 97) corrupted[i] = static_cast<char>(corrupted[i] ^ 0x5A);
  std::string noise(40000, '\0');
  // A fixed seed and wrapping unsigned arithmetic give the same noise on every run.
  uint32_t seed = 12345;
  for (char& c : noise) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
  MovieSpec silent = full;
  silent.soundRate = 0;
  MovieSpec soundOnly = full;
  soundOnly.pictures = false;

  struct Case {
    std::string name;
    std::string path;
    // Whether the render must succeed. A file that renders must also reach its end.
    bool renders;
  };
  const std::vector<Case> cases = {
      {"missing", (folder.path() / "none.avi").string(), false},
      {"empty", folder.Write("empty.avi", "").string(), false},
      {"text", folder.Write("text.avi", "this is not a movie at all\n").string(), false},
      {"noise", folder.Write("noise.avi", noise).string(), false},
      {"header only", folder.Write("head.avi", bytes.substr(0, 200)).string(), false},
      {"cut in half", folder.Write("half.avi", bytes.substr(0, bytes.size() / 2)).string(), true},
      {"cut near the start", folder.Write("start.avi", bytes.substr(0, bytes.size() / 8)).string(), true},
      {"bytes damaged", folder.Write("damaged.avi", corrupted).string(), true},
      {"no sound", Movie(silent, "silent.avi"), true},
      {"no pictures", Movie(soundOnly, "sound.avi"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new graph for each case keeps a failed render from affecting the next one.
    Graph graph;
    const HRESULT rendered = graph.Render(c.path);
    if (!c.renders) {
      EXPECT_TRUE(FAILED(rendered));
      EXPECT_EQ(graph.control->Run(), VFW_E_WRONG_STATE);
      continue;
    }
    ASSERT_TRUE(SUCCEEDED(rendered));
    graph.Show(0, 0, 96, 64);
    ASSERT_EQ(graph.control->Run(), S_OK);
    // The intact movie lasts two seconds. RunToEnd returns exactly 6000 when no end arrives, so
    // the strict comparison is what catches a hang.
    EXPECT_LT(RunToEnd(graph, 6000), 6000u);
  }
  Graph graph;
  // The loop accepts any failure code; a missing file must give this particular one.
  EXPECT_EQ(graph.Render((folder.path() / "none.avi").string()), VFW_E_NOT_FOUND);
}

}  // namespace
