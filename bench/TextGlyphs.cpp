// Anti-aliased glyphs drawn at 24 px: cold (every glyph rendered again) and
// with the glyph cache warm. items_per_second is glyphs per second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "data/LanguageTable.h"
#include "graphics/Surface.h"
#include "platform/api/FontLibrary.h"

namespace {

// Thirty different two-byte characters of code page 932 (kanji rows 0x88-0x89).
std::string Line() {
  std::string text;
  for (int i = 0; i < 30; ++i) {
    text += static_cast<char>(0x88 + i / 15);
    text += static_cast<char>(0xA0 + (i % 15) * 4);
  }
  return text;
}

HFONT JapaneseFont() {
  g_language = kLanguageJapanese;
  LoadLanguageTable(kLanguageJapanese);
  FontRecord record{};
  FillFontRecord(kLanguageJapanese, record);
  LOGFONTA request;
  request.lfHeight = 24;
  request.lfWeight = 400;
  request.lfCharSet = static_cast<BYTE>(record.charset);
  request.lfPitchAndFamily = 1;
  std::memcpy(request.lfFaceName, record.face, sizeof(record.face));
  return CreateFontIndirectA(&request);
}

void Draw(benchmark::State& state, bool cold) {
  HFONT font = JapaneseFont();
  CSurface plane;
  plane.Create32(760, 30, 1);
  plane.AllocAlpha(760, 30, 1);
  const std::string text = Line();
  for (auto _ : state) {
    if (cold) CFontLibrary::Instance().ClearGlyphCache();
    benchmark::DoNotOptimize(plane.DrawTextAA(0, 2, RGB(255, 255, 255), 0, font, 24, text.c_str(), true));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 30);
  DeleteObject(font);
}

void BM_GlyphsCold(benchmark::State& state) { Draw(state, true); }
void BM_GlyphsWarm(benchmark::State& state) { Draw(state, false); }

}  // namespace

BENCHMARK(BM_GlyphsCold);
BENCHMARK(BM_GlyphsWarm);
