// The message window's text engine and compositing: a whole page typed in
// one frame at speed 0 (items_per_second is glyphs per second), and the
// window composited over an 800 x 600 paint surface.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/LanguageTable.h"
#include "graphics/GraphicsArchiveSet.h"
#include "graphics/Surface.h"
#include "lib/ArchiveWriter.h"
#include "lib/TagHeadedWriter.h"
#include "platform/headless/HeadlessPlatform.h"
#include "ui/message/MessageWindow.h"
#include "ui/message/MessageWindowSet.h"
#include "ui/panel/PanelHost.h"

namespace {

// The scene's message and the reported item count both take their length from this 216, so the
// glyph rate stays right when the page size changes.
constexpr int kPageGlyphs = 6 * 36;

class CBenchHost : public CPanelHost {
 public:
  CGraphicsArchiveSet* GetGraphicsArchives() override { return &images; }
  CGraphicsArchiveSet images;
};

Picture Frame() {
  Picture p;
  p.width = 600;
  p.height = 150;
  p.bgra.assign(static_cast<std::size_t>(p.width) * p.height * 4, 0x40);
  return p;
}

// Everything both benchmarks need, built once outside their timed loops. The order of the
// constructor matters: the archive is on disk before Build names it, and the host is set before
// the windows are created and load FRAME.
struct Scene {
  Scene() {
    g_language = kLanguageJapanese;
    LoadLanguageTable(kLanguageJapanese);
    // The process id keeps two runs at the same time from sharing a folder, which the destructor
    // of either would delete.
    folder = std::filesystem::temp_directory_path() / ("sl-bench-" + std::to_string(::getpid()));
    WriteFolderArchive(folder / "GRP", std::vector<ArchiveItem>{{"FRAME", tag_headed::EncodeFull(Frame())}});
    host.images.Build((folder.string() + "\\").c_str(), "GRP");
    SetPanelHost(&host);
    windows.CreateWindows();
    windows.LoadImages(0, "FRAME", nullptr, nullptr, nullptr, nullptr, nullptr);
    windows.Window(0)->SetTextSpeed(0);
    windows.BeginMessage(0);
    message.push_back(3);
    message.push_back(0xFF);
    // The letters run A to Z over and over: 216 is eight alphabets and 8 more, so the page ends
    // with H.
    for (int i = 0; i < kPageGlyphs; ++i) message.push_back(static_cast<BYTE>('A' + i % 26));
    message.push_back(0);
  }
  ~Scene() {
    // The host is a member of this scene, so the global pointer is cleared before the member goes
    // away.
    SetPanelHost(nullptr);
    // The overload with an error code does not report a failed removal by throwing, which in a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // Members are built in this order and destroyed in reverse, so the platform outlives the host
  // and the windows.
  CHeadlessPlatform platform;
  std::filesystem::path folder;
  CBenchHost host;
  CMessageWindowSet windows;
  std::vector<BYTE> message;
};

void TypePage(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.windows.StartMessageText(0, scene.message.data(), static_cast<int>(scene.message.size()));
    scene.windows.UpdateAll();
  }
  state.SetItemsProcessed(state.iterations() * kPageGlyphs);
}
BENCHMARK(TypePage)->Unit(benchmark::kMillisecond);

void CompositeWindow(benchmark::State& state) {
  Scene scene;
  // The page is typed once before timing, so the loop measures the drawing alone.
  scene.windows.StartMessageText(0, scene.message.data(), static_cast<int>(scene.message.size()));
  scene.windows.UpdateAll();
  CSurface target;
  target.Create32(800, 600, 1);
  for (auto _ : state) scene.windows.DrawAll(&target, POINT{0, 0}, RECT{0, 0, 800, 600});
}
BENCHMARK(CompositeWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
