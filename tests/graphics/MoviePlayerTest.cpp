/*
 * Runs CMoviePlayer against a fake DirectShow graph, and at the end against the one the headless
 * platform supplies. The fixture registers a class factory for the filter graph before a test
 * calls Open, so the player creates the fake through ordinary COM calls. The fake notes the
 * player's main requests in a shared script and takes its events and failures from it. The script
 * belongs to the fixture, so it can still be read after the player has released the graph. Debug
 * traces are collected in a string and compared word for word.
 */
#include "graphics/MoviePlayer.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/api/DebugOutput.h"
#include "platform/headless/HeadlessPlatform.h"
#include "sound/VolumeTable.h"
#include "support/MovieFixtures.h"
#include "support/TempFolder.h"

namespace {

// A made-up handle: the fake only looks at whether it is null.
const HWND kOwner = reinterpret_cast<HWND>(0x2000);

// A graph that records what the player asks of it and hands out scripted events.
class FakeGraph final : public IGraphBuilder,
                        public IMediaControl,
                        public IMediaEventEx,
                        public IMediaPosition,
                        public IBasicAudio,
                        public IVideoWindow {
 public:
  // Kept outside the graph because the graph deletes itself on its last Release, while tests still
  // read the calls and the `alive` count afterwards. `missing` names one interface the graph
  // refuses, and `events` is handed out front first.
  struct Script {
    std::vector<std::string> calls;
    std::deque<LONG> events;
    IID missing{0};
    HRESULT renderResult = S_OK;
    long visible = OAFALSE;
    int alive = 0;
  };
  explicit FakeGraph(Script& script) : s_(script) { ++s_.alive; }

  // The casts matter: each interface is a separate base with its own address inside the object, so
  // storing plain `this` in a void pointer would hand out the wrong one. A successful query adds a
  // reference that the caller must release.
  HRESULT QueryInterface(const IID& iid, void** out) override {
    *out = nullptr;
    if (iid == s_.missing) return E_NOINTERFACE;
    if (iid == IID_IGraphBuilder) *out = static_cast<IGraphBuilder*>(this);
    else if (iid == IID_IMediaControl) *out = static_cast<IMediaControl*>(this);
    else if (iid == IID_IMediaEventEx) *out = static_cast<IMediaEventEx*>(this);
    else if (iid == IID_IMediaPosition) *out = static_cast<IMediaPosition*>(this);
    else if (iid == IID_IBasicAudio) *out = static_cast<IBasicAudio*>(this);
    else if (iid == IID_IVideoWindow) *out = static_cast<IVideoWindow*>(this);
    else return E_NOINTERFACE;
    ++references_;
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    if (--references_ == 0) {
      // The count goes down before the delete because `s_` is a member and cannot be used
      // afterwards.
      --s_.alive;
      delete this;
      return 0;
    }
    return references_;
  }
  HRESULT RenderFile(const WCHAR*, const WCHAR*) override { return Note("render", s_.renderResult); }
  HRESULT Run() override { return Note("run"); }
  HRESULT Pause() override { return Note("pause"); }
  HRESULT Stop() override { return Note("stop"); }
  // The timeout is noted but not waited for; an empty queue answers E_ABORT at once, as a real
  // graph does when its wait runs out. Both parameters are zero, which is why the expected traces
  // show hResult = 0.
  HRESULT GetEvent(LONG* code, LONG_PTR* p1, LONG_PTR* p2, LONG timeout) override {
    Note("get-event " + std::to_string(timeout));
    *p1 = *p2 = 0;
    if (s_.events.empty()) return E_ABORT;
    *code = s_.events.front();
    s_.events.pop_front();
    return S_OK;
  }
  HRESULT FreeEventParams(LONG, LONG_PTR, LONG_PTR) override { return S_OK; }
  // Only whether a window was given is noted: "notify 1" attaches the owner and "notify 0"
  // detaches it.
  HRESULT SetNotifyWindow(OAHWND window, LONG message, LONG_PTR) override {
    return Note("notify " + std::to_string(window != 0) + " " + std::to_string(message));
  }
  HRESULT get_Duration(REFTIME*) override { return S_OK; }
  HRESULT get_CurrentPosition(REFTIME*) override { return S_OK; }
  HRESULT put_Volume(long volume) override { return Note("volume " + std::to_string(volume)); }
  HRESULT get_Volume(long*) override { return S_OK; }
  HRESULT put_Owner(OAHWND) override { return Note("owner"); }
  HRESULT put_MessageDrain(OAHWND) override { return S_OK; }
  HRESULT put_WindowStyle(long style) override { return Note("style " + std::to_string(style)); }
  HRESULT put_WindowStyleEx(long style) override { return Note("exstyle " + std::to_string(style)); }
  HRESULT put_AutoShow(long) override { return S_OK; }
  HRESULT SetWindowPosition(long l, long t, long w, long h) override {
    return Note("position " + std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(w) + " " +
                std::to_string(h));
  }
  HRESULT put_FullScreenMode(long) override { return S_OK; }
  HRESULT SetWindowForeground(long) override { return S_OK; }
  HRESULT put_Visible(long visible) override {
    s_.visible = visible;
    return Note("visible " + std::to_string(visible != 0));
  }
  HRESULT get_Visible(long* visible) override {
    *visible = s_.visible;
    return S_OK;
  }

 private:
  // Private, so the object can end only through Release.
  ~FakeGraph() override = default;
  HRESULT Note(const std::string& call, HRESULT result = S_OK) {
    s_.calls.push_back(call);
    return result;
  }
  Script& s_;
  // Starts at 1 for the creator's own reference, which the factory gives up after its query.
  ULONG references_ = 1;
};

class FakeGraphFactory final : public IClassFactory {
 public:
  explicit FakeGraphFactory(FakeGraph::Script& script) : script_(script) {}
  // The new graph holds one reference, a successful query makes it two, and the Release leaves the
  // caller's one. If the query fails, the same Release destroys the graph, so nothing is left
  // alive.
  HRESULT CreateInstance(IUnknown*, const IID& iid, void** out) override {
    if (fail != S_OK) return fail;
    auto* graph = new FakeGraph(script_);
    const HRESULT result = graph->QueryInterface(iid, out);
    graph->Release();
    return result;
  }
  HRESULT fail = S_OK;

 private:
  FakeGraph::Script& script_;
};

// The order of the members counts: the player comes last and is destroyed first, so a graph it
// still holds can update the script on its way out. The trace sink captures the fixture, so
// TearDown has to remove it.
class MoviePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDebugOutputSink([this](const char* text) { traces += text; });
    ASSERT_EQ(CoRegisterClassObject(CLSID_FilterGraph, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
  }
  void TearDown() override {
    CoRevokeClassObject(cookie);
    SetDebugOutputSink(nullptr);
  }
  bool Has(const std::string& call) const {
    return std::find(script.calls.begin(), script.calls.end(), call) != script.calls.end();
  }

  CHeadlessPlatform platform;
  FakeGraph::Script script;
  FakeGraphFactory factory{script};
  DWORD cookie = 0;
  std::string traces;
  CMoviePlayer player{kOwner};
};

// Pause and Resume report success only when the state really changes, so a second call in a row
// fails. Stop releases the graph, and a later Play or Stop has nothing to work on.
TEST_F(MoviePlayerTest, StatesFollowPlayPauseResumeAndStop) {
  EXPECT_EQ(player.state, CMoviePlayer::kReleased);
  EXPECT_EQ(player.volumeLevel, 127);
  ASSERT_TRUE(player.Open("MOVIE.AVI"));
  EXPECT_EQ(player.state, CMoviePlayer::kStopped);
  EXPECT_FALSE(player.Pause());  // not running yet
  EXPECT_EQ(player.Resume(), 0u);
  ASSERT_TRUE(player.Play(kOwner));
  EXPECT_EQ(player.state, CMoviePlayer::kRunning);
  EXPECT_TRUE(player.Pause());
  EXPECT_FALSE(player.Pause());  // only real changes count
  EXPECT_EQ(player.state, CMoviePlayer::kPaused);
  EXPECT_EQ(player.Resume(), 1u);
  EXPECT_EQ(player.Resume(), 0u);
  EXPECT_EQ(player.state, CMoviePlayer::kRunning);
  EXPECT_TRUE(player.Stop(0));
  EXPECT_EQ(player.state, CMoviePlayer::kStopped);
  EXPECT_EQ(script.alive, 0);  // the stop released the graph
  EXPECT_FALSE(player.Play(kOwner));
  EXPECT_FALSE(player.Stop(0));
  EXPECT_EQ(traces, "");
}

// The first Play also shows that a null owner is accepted.
TEST_F(MoviePlayerTest, StopWhilePausedReleasesAndPlayNeedsANewOpen) {
  ASSERT_TRUE(player.Open("MOVIE.AVI"));
  ASSERT_TRUE(player.Play(nullptr));
  ASSERT_TRUE(player.Pause());
  EXPECT_TRUE(player.Stop(0));
  EXPECT_EQ(player.graphBuilder, nullptr);
  EXPECT_FALSE(player.Play(kOwner));
  ASSERT_TRUE(player.Open("MOVIE.AVI"));
  EXPECT_TRUE(player.Play(kOwner));
}

TEST_F(MoviePlayerTest, PlayWhileRunningStopsTheMovieAndFails) {
  ASSERT_TRUE(player.Open("MOVIE.AVI"));
  ASSERT_TRUE(player.Play(kOwner));
  EXPECT_FALSE(player.Play(kOwner));
  EXPECT_EQ(player.state, CMoviePlayer::kStopped);
}

// The whole list is compared, so order and extra calls count too: the window is styled, placed and
// shown before the movie runs. The rectangle set while hidden is kept and applied by Play. The
// volume is the table's entry for level 200, not the level itself.
TEST_F(MoviePlayerTest, PlayNotifiesTheOwnerSetsTheVolumeAndPlacesTheWindow) {
  player.volumeLevel = 200;
  ASSERT_TRUE(player.Open("MOVIE.AVI"));
  player.SetRect(10, 20, 300, 200);  // hidden: only stored
  EXPECT_FALSE(Has("position 10 20 300 200"));
  ASSERT_TRUE(player.Play(kOwner));
  const std::vector<std::string> expected = {"render", "owner", "style 1174405120", "exstyle 136", "notify 1 1811",
                                             "volume " + std::to_string(CVolumeTable().Lookup(200)),
                                             "position 10 20 300 200", "visible 1", "run"};
  EXPECT_EQ(script.calls, expected);
  script.calls.clear();
  player.SetRect(0, 0, 800, 600);  // visible: moved at once
  EXPECT_EQ(script.calls, std::vector<std::string>{"position 0 0 800 600"});
  ASSERT_TRUE(player.Stop(0));
  // "stop" is the last call, so the owner was detached before it.
  EXPECT_EQ(script.calls.back(), "stop");
  EXPECT_TRUE(Has("notify 0 1811"));
}

// Polling goes on past an ordinary event but ends at EC_COMPLETE: in the second row EC_PAUSED
// after the end is not traced, while in the third it comes first and is. The end gives 2, a clock
// change 1, anything else 0.
TEST_F(MoviePlayerTest, PollEventsReportsTheEndAndTheClockChange) {
  struct Case {
    std::deque<LONG> events;
    int result;
    std::string traced;
  };
  const std::vector<Case> cases = {
      {{}, 0, ""},
      {{EC_COMPLETE, EC_PAUSED}, 2, ""},
      {{EC_PAUSED, EC_COMPLETE}, 2, "EC_PAUSED\n"},
      {{EC_CLOCK_CHANGED}, 1, "EC_CLOCK_CHANGED\n"},
      {{0x1234}, 0, "Other Event = 1234 ( 4660 ) : hResult = 0 ( 0 )\n"},
  };
  ASSERT_TRUE(player.Open("MOVIE.AVI"));
  ASSERT_TRUE(player.Play(kOwner));
  for (const Case& c : cases) {
    // Replacing the queue also drops an event the previous row left unread.
    script.events = c.events;
    script.calls.clear();
    traces.clear();
    EXPECT_EQ(player.PollEvents(), c.result);
    EXPECT_EQ(traces, c.traced);
    EXPECT_EQ(script.calls.back(), "get-event 1000");
  }
  player.Release();
  EXPECT_EQ(player.PollEvents(), 0);
}

// Unnamed events print code and result in hex with the decimal in brackets, so 0x1234 appears as
// 1234 ( 4660 ). Results without a name of their own print as "default" and the hex value.
TEST_F(MoviePlayerTest, TracesUseTheirExactForms) {
  CMoviePlayer::TraceEvent(0x1234, 5);
  EXPECT_EQ(traces, "Other Event = 1234 ( 4660 ) : hResult = 5 ( 5 )\n");
  traces.clear();
  CMoviePlayer::TraceEvent(EC_COMPLETE, S_OK);
  CMoviePlayer::TraceEvent(EC_WINDOW_DESTROYED, S_OK);
  EXPECT_EQ(traces, "EC_COMPLETE\nEC_WINDOW_DESTROYED\n");
  traces.clear();
  CMoviePlayer::TraceCreateResult(E_FAIL);
  CMoviePlayer::TraceRenderResult(E_FAIL);
  EXPECT_EQ(traces, "default : 80004005\ndefault : 80004005\n");
}

// Open is made to fail at three stages: creating the graph, asking for an interface, and rendering
// the file. In the second a graph already exists, so `alive` back at 0 proves that a half-built
// player lets go of it. Each fault is cleared before the next, or the earlier stage would hide the
// later one.
TEST_F(MoviePlayerTest, GraphFailuresMakeOpenFalseWithOnlyATrace) {
  factory.fail = REGDB_E_CLASSNOTREG;
  EXPECT_FALSE(player.Open("MOVIE.AVI"));
  EXPECT_EQ(traces.rfind("REGDB_E_CLASSNOTREG", 0), 0u);
  EXPECT_EQ(player.graphBuilder, nullptr);
  factory.fail = S_OK;
  script.missing = IID_IBasicAudio;
  EXPECT_FALSE(player.Open("MOVIE.AVI"));
  EXPECT_EQ(script.alive, 0);
  EXPECT_EQ(player.mediaControl, nullptr);
  script.missing = IID{0};
  traces.clear();
  script.renderResult = VFW_E_UNKNOWN_FILE_TYPE;
  EXPECT_FALSE(player.Open("MOVIE.AVI"));
  EXPECT_EQ(traces, "default : 80040240\n");
  EXPECT_EQ(player.state, CMoviePlayer::kReleased);
  EXPECT_TRUE(platform.MessageBoxes().Records().empty());
}

// On the layer's own graph: a file that is not there opens nothing and shows nothing.
TEST(MoviePlayerOnFilterGraph, MissingFileFailsAndARealMovieEnds) {
  CHeadlessPlatform platform;
  CMoviePlayer player(kOwner);
  EXPECT_FALSE(player.Open("NOWHERE\\MISSING.AVI"));
  EXPECT_EQ(player.state, CMoviePlayer::kReleased);
  EXPECT_TRUE(platform.MessageBoxes().Records().empty());

  TempFolder folder;
  ASSERT_TRUE(WriteColourMovie((folder.path() / "SHORT.AVI").string(), ColourMovieSpec(32, 32, 10, 5, 0)));
  // The file is written in capitals and opened in small letters, so the lookup must ignore case as
  // Windows does.
  ASSERT_TRUE(player.Open((folder.SystemPath() + "short.avi").c_str()));
  // With no timeout, a poll on an empty queue returns at once. Time passes only through the
  // platform's clock, so the movie ends after the Advance without any real waiting.
  player.eventTimeoutMs = 0;
  ASSERT_TRUE(player.Play(kOwner));
  EXPECT_EQ(player.PollEvents(), 0);
  platform.Clock().Advance(520);
  EXPECT_EQ(player.PollEvents(), 2);
}

}  // namespace
