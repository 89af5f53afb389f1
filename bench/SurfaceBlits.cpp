// Full-screen surface operations against a plain memcpy of the same bytes.
// The ratio to report is each operation's time over BM_Memcpy's.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "graphics/PixelBlend.h"
#include "graphics/Surface.h"

namespace {

constexpr int kW = 800;
constexpr int kH = 600;
// 1,920,000 bytes. It is both the length of each fill and the amount Report counts per iteration.
constexpr std::size_t kBytes = static_cast<std::size_t>(kW) * kH * 4;

// The fill runs through kBytes in one go, so it relies on rows packed at 3200 bytes. The shifted
// term moves the pattern on by one every 2048 bytes; without it the bytes would repeat every 256.
std::unique_ptr<CSurface> Screen(BYTE noMask) {
  auto s = std::make_unique<CSurface>();
  s->Create32(kW, kH, noMask);
  for (std::size_t i = 0; i < kBytes; ++i) s->Pixels()[i] = static_cast<BYTE>(i * 7 + (i >> 11));
  return s;
}

// A masked source with a transparent stripe pattern (black where transparent).
std::unique_ptr<CSurface> KeyedSource() {
  auto s = Screen(0);
  // Clearing replaces the pattern from Screen, so what the loop leaves unfilled stays black.
  s->Clear(0, 0, 0);
  for (int y = 0; y < kH; ++y) {
    // One row high, with edges that vary by row: row 10 is filled from x = 30 to 790. The left
    // edge stays below 64 and the right above 750, so no row is empty.
    RECT r{(y * 3) % 64, y, kW - (y % 50), y + 1};
    // The fixed 90 and 200 keep a filled pixel from being black on rows 0, 256 and 512, where the
    // cast of y gives 0.
    s->FillRectRgb(r, static_cast<BYTE>(y), 90, 200);
  }
  return s;
}

std::unique_ptr<CSurface> AlphaSource() {
  auto s = Screen(1);
  s->AllocAlpha(kW, kH, 0);
  // Since 13 is odd, any 256 pixels in a row take every alpha value once, from 0 to 255.
  for (std::size_t i = 0; i < static_cast<std::size_t>(kW) * kH; ++i) s->Alpha()[i] = static_cast<BYTE>(i * 13);
  return s;
}

void Report(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<BYTE> a(kBytes, 1), b(kBytes, 2);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), kBytes);
    benchmark::ClobberMemory();
  }
  Report(state);
}

void BM_Copy(benchmark::State& state) {
  auto src = Screen(0), dst = Screen(0);
  for (auto _ : state) dst->Copy(POINT{0, 0}, *src, RECT{0, 0, kW, kH});
  Report(state);
}

void BM_KeyedCopy(benchmark::State& state) {
  auto src = KeyedSource(), dst = Screen(0);
  for (auto _ : state) dst->TransCopy(POINT{0, 0}, *src, RECT{0, 0, kW, kH});
  Report(state);
}

void BM_AlphaBlend(benchmark::State& state) {
  // The switch is global to the blend code, so it is put back to true after the loop; otherwise
  // the plain run would slow the benchmarks that follow.
  blend::SetVectorPaths(state.range(0) != 0);
  auto src = AlphaSource(), dst = Screen(0);
  for (auto _ : state) dst->AlphaBlend(0, 0, kW, kH, *src, 0, 0);
  blend::SetVectorPaths(true);
  Report(state);
}

void BM_LevelBlend(benchmark::State& state) {
  auto src = Screen(0), dst = Screen(0);
  for (auto _ : state) {
    // The destination is not reset, so each iteration blends over the result of the one before.
    for (int y = 0; y < kH; ++y)
      blend::LevelRow(dst->Pixels() + y * dst->Stride(), src->Pixels() + y * src->Stride(), kW, 128);
  }
  Report(state);
}

void BM_LevelBlendMasked(benchmark::State& state) {
  auto src = KeyedSource(), dst = Screen(0);
  for (auto _ : state) {
    // The mask plane has its own stride, separate from that of the pixels.
    for (int y = 0; y < kH; ++y)
      blend::LevelRowMasked(dst->Pixels() + y * dst->Stride(), src->Pixels() + y * src->Stride(),
                            src->MaskPixels() + y * src->MaskStride(), 0, kW, 128);
  }
  Report(state);
}

void BM_WeightedBlend(benchmark::State& state) {
  blend::SetVectorPaths(state.range(0) != 0);
  auto src = AlphaSource(), dst = Screen(0);
  std::uint8_t weights[256];
  // The table is made once for level 200, outside the loop, so only the row blending is timed.
  blend::WeightTable(200, weights);
  for (auto _ : state) {
    for (int y = 0; y < kH; ++y)
      blend::WeightedRow(dst->Pixels() + y * dst->Stride(), src->Pixels() + y * src->Stride(), src->Alpha() + y * kW,
                         kW, weights);
  }
  blend::SetVectorPaths(true);
  Report(state);
}

}  // namespace

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_Copy);
BENCHMARK(BM_KeyedCopy);
// Argument 0 times the plain path and 1 the vector path, as two separate results.
BENCHMARK(BM_AlphaBlend)->Arg(0)->Arg(1)->ArgName("sse2");
BENCHMARK(BM_LevelBlend);
BENCHMARK(BM_LevelBlendMasked);
BENCHMARK(BM_WeightedBlend)->Arg(0)->Arg(1)->ArgName("sse2");
