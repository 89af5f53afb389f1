// One full paint of the 800 x 600 screen by the layer manager, against a
// plain memcpy of the frame's bytes in the same run. The ratio to report is
// each paint's time over BM_FrameMemcpy's; the goal is under 1 ms a frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "graphics/LayerManager.h"
#include "platform/api/DeviceContext.h"

namespace {

constexpr int kW = 800;
constexpr int kH = 600;
constexpr std::size_t kBytes = static_cast<std::size_t>(kW) * kH * 4;

// A background on layer 2 and two keyed pictures (black stripes transparent)
// on layers 10 and 11; layer 0 is displayed.
struct Scene {
  Scene() {
    layers.CreatePages(nullptr);
    layers.CreateLayer(2, kW, kH);
    BYTE* bg = layers.GetLayer(2)->Pixels();
    for (std::size_t i = 0; i < kBytes; ++i) bg[i] = static_cast<BYTE>(i * 7 + (i >> 11));
    for (int n : {10, 11}) {
      layers.CreateLayer(n, kW, kH);
      for (int y = 0; y < kH; ++y)
        layers.FillLayerRect(n, static_cast<BYTE>(y), static_cast<BYTE>(n * 20), 200, (y * 3 + n) % 64, y,
                             kW - 64 - (y % 50), 1, 0);
    }
    layers.ShowLayer(0, 0, 0);
    window.Create32(kW, kH, 1);
    dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, window.ColourBitmap());
  }
  ~Scene() { DeleteDC(dc); }

  void Compose() {
    layers.CopyLayerRect(2, 0, 0, kW, kH, 0, 0, 0);
    layers.TransCopyLayerRect(10, 0, 0, kW, kH, 0, 0, 0);
    layers.TransCopyLayerRect(11, 0, 0, kW, kH, 0, 0, 0);
  }

  CLayerManager layers;
  CSurface window;
  HDC dc = nullptr;
};

void Report(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}

void BM_FrameMemcpy(benchmark::State& state) {
  std::vector<BYTE> a(kBytes, 1), b(kBytes, 2);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), kBytes);
    benchmark::ClobberMemory();
  }
  Report(state);
}

// The paint alone: the displayed layer through the composition to the window.
void BM_PaintFrame(benchmark::State& state) {
  Scene scene;
  scene.Compose();
  for (auto _ : state) {
    scene.layers.Paint(scene.dc, nullptr);
    benchmark::ClobberMemory();
  }
  Report(state);
}

// The background and both keyed layers composed onto the displayed layer, then painted.
void BM_ComposeAndPaintFrame(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.Compose();
    scene.layers.Paint(scene.dc, nullptr);
    benchmark::ClobberMemory();
  }
  Report(state);
}

}  // namespace

BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeAndPaintFrame)->Unit(benchmark::kMicrosecond);
