// The per-frame work of the screen effects over the whole 800 x 600 screen:
// one rule-transition pass (all pixels, plain and vector paths), one fade
// half through its tables, and one dissolve step (plain and vector). Each
// frame has to fit well inside the 17 ms tick; the ratio to report is the
// vector path's time over the plain path's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "graphics/Surface.h"
#include "graphics/effects/EffectPixels.h"
#include "graphics/effects/LevelFrames.h"
#include "graphics/effects/RuleFrames.h"

namespace {

constexpr int kW = 800;
constexpr int kH = 600;

std::vector<BYTE> Bytes(std::size_t n, unsigned seed) {
  std::vector<BYTE> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<BYTE>(i * seed + (i >> 9));
  return v;
}

void RulePassFrame(benchmark::State& state, bool vector) {
  const auto newPixels = Bytes(static_cast<std::size_t>(kW) * kH * 4, 7);
  const auto oldPixels = Bytes(static_cast<std::size_t>(kW) * kH * 4, 13);
  const auto rule = Bytes(static_cast<std::size_t>(kW) * kH, 3);
  std::vector<BYTE> out(newPixels.size());
  rule_frames::Actions actions{};
  rule_frames::SoftEdgeActions(40, false, actions);
  for (auto _ : state) {
    for (int y = 0; y < kH; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * kW;
      effect_pixels::RulePass(vector, out.data() + row * 4, newPixels.data() + row * 4, oldPixels.data() + row * 4,
                              rule.data() + row, kW, actions);
    }
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_RulePassPlain(benchmark::State& state) { RulePassFrame(state, false); }
void BM_RulePassVector(benchmark::State& state) { RulePassFrame(state, true); }

void BM_FadeHalf(benchmark::State& state) {
  CSurface work;
  work.Create32(kW, kH, 1);
  CPictureBuffer picture;
  picture.Allocate(kW, kH);
  picture.Capture(work);
  const level_frames::Table tables[3] = {level_frames::FadeTable(10, 100), level_frames::FadeTable(200, 100),
                                         level_frames::FadeTable(30, 100)};
  int half = 1;
  for (auto _ : state) {
    level_frames::FadeHalf(work, picture, tables, half);
    half ^= 1;
    benchmark::DoNotOptimize(work.Pixels());
  }
}

void DissolveStep(benchmark::State& state, bool vector) {
  const auto source = Bytes(static_cast<std::size_t>(kW) * kH * 4, 5);
  std::vector<BYTE> out(source.size());
  std::vector<BYTE> selected(kW);
  for (int x = 0; x < kW; ++x) selected[static_cast<std::size_t>(x)] = x % 8 == 3;
  for (auto _ : state) {
    for (int y = 5; y < kH; y += 8) {
      const std::size_t row = static_cast<std::size_t>(y) * kW * 4;
      effect_pixels::CopySelected(vector, out.data() + row, source.data() + row, nullptr, selected.data(), kW);
    }
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_DissolveStepPlain(benchmark::State& state) { DissolveStep(state, false); }
void BM_DissolveStepVector(benchmark::State& state) { DissolveStep(state, true); }

}  // namespace

BENCHMARK(BM_RulePassPlain);
BENCHMARK(BM_RulePassVector);
BENCHMARK(BM_FadeHalf);
BENCHMARK(BM_DissolveStepPlain);
BENCHMARK(BM_DissolveStepVector);
BENCHMARK_MAIN();
