// Playing a movie of 800 x 600 pictures at 30 a second with its sound, the
// way a running graph does it: decoding, dropping, scaling into the frame
// and queueing the sound, with the mix pulling it. The headless clock steps
// the graph; the figure "core_share" is the processor time per second of
// movie, so 0.25 is a quarter of one core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "lib/MovieWriter.h"
#include "platform/api/DirectShow.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

constexpr int kSeconds = 3;
constexpr int kRate = 30;

// Soft moving shapes over a gradient, so the codec has real work to do.
void DrawMoving(int n, std::vector<uint32_t>& pixels) {
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const int dx = x - (100 + n * 8) % 800, dy = y - 300 - static_cast<int>(120 * std::sin(n * 0.2));
      const bool inside = dx * dx + dy * dy < 90 * 90;
      const uint32_t r = (x + n * 3) & 0xFF, g = (y + n * 2) & 0xFF, b = inside ? 0xF0 : ((x ^ y) >> 2) & 0x3F;
      pixels[static_cast<size_t>(y) * 800 + x] = (r << 16) | (g << 8) | b;
    }
}

const std::string& MovieFile() {
  static const std::string path = [] {
    const std::string file = (std::filesystem::temp_directory_path() / "sl-bench-movie-800x600.avi").string();
    MovieSpec spec;
    spec.width = 800;
    spec.height = 600;
    spec.framesPerSecond = kRate;
    spec.frameCount = kRate * kSeconds;
    spec.soundRate = 44100;
    spec.draw = DrawMoving;
    std::string error;
    if (!WriteMovieFile(file, spec, error)) std::abort();
    return file;
  }();
  return path;
}

void PlayMovie800x600At30(benchmark::State& state) {
  const std::string& file = MovieFile();
  const std::u16string wide(file.begin(), file.end());
  CHeadlessPlatform platform;
  CHeadlessAudio audio;
  platform.AttachAudio(&audio);
  for (auto _ : state) {
    IGraphBuilder* graph = nullptr;
    CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, reinterpret_cast<void**>(&graph));
    IMediaControl* control = nullptr;
    IMediaEventEx* events = nullptr;
    IVideoWindow* video = nullptr;
    graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
    graph->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(&events));
    graph->QueryInterface(IID_IVideoWindow, reinterpret_cast<void**>(&video));
    if (FAILED(graph->RenderFile(wide.c_str(), nullptr))) {
      state.SkipWithError("the movie does not render");
      break;
    }
    video->put_Owner(1);
    video->SetWindowPosition(0, 0, 800, 600);
    video->put_Visible(OATRUE);
    control->Run();
    LONG code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    for (int ms = 0; ms < (kSeconds + 2) * 1000; ++ms) {
      platform.Clock().Advance(1);
      if (SUCCEEDED(events->GetEvent(&code, &p1, &p2, 0)) && code == EC_COMPLETE) break;
    }
    control->Stop();
    video->Release();
    events->Release();
    control->Release();
    graph->Release();
  }
  platform.AttachAudio(nullptr);
  state.counters["core_share"] =
      benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(PlayMovie800x600At30)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
