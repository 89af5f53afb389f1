// Find and read of 10,000 items from each archive kind through an archive set.
// An unsigned table holds at most 4094 items, so its 10,000 are spread over a
// base archive and two numbered ones, as a game ships them.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../tests/support/TempFolder.h"
#include "archive/ArchiveSet.h"
#include "lib/ArchiveWriter.h"

namespace {

constexpr int kItems = 10000;
constexpr std::size_t kItemSize = 256;

std::string ItemName(int i) { return "IT" + std::to_string(100000 + i) + ".DAT"; }

std::vector<ArchiveItem> MakeItems(int first, int last) {
  std::vector<ArchiveItem> items;
  for (int i = first; i < last; ++i) items.push_back({ItemName(i), std::vector<BYTE>(kItemSize, static_cast<BYTE>(i))});
  return items;
}

// One game folder holding a set of each kind, made once for all benchmarks.
struct GameFolder {
  GameFolder() {
    WriteArchive(folder.path() / "SIGNED", archive_layout::kSigned, MakeItems(0, kItems));
    WriteArchive(folder.path() / "FOLDER", archive_layout::kFolder, MakeItems(0, kItems));
    const int third = (kItems + 2) / 3;
    WriteArchive(folder.path() / "UNSIGNED", archive_layout::kUnsigned, MakeItems(0, third));
    WriteArchive(folder.path() / "UNSIGNED1", archive_layout::kUnsigned, MakeItems(third, 2 * third));
    WriteArchive(folder.path() / "UNSIGNED2", archive_layout::kUnsigned, MakeItems(2 * third, kItems));
    for (int i = 0; i < kItems; ++i) names.push_back(ItemName(i));
  }
  TempFolder folder;
  std::vector<std::string> names;
};

GameFolder& Game() {
  static GameFolder game;
  return game;
}

void FindAndReadAll(benchmark::State& state, const char* base) {
  GameFolder& game = Game();
  CArchiveSet set;
  set.Build(game.folder.SystemPath().c_str(), base);
  std::vector<BYTE> buffer(kItemSize);
  for (auto _ : state) {
    for (const std::string& name : game.names) {
      if (!set.Find(name.c_str(), true)) {
        state.SkipWithError(("missing " + name).c_str());
        return;
      }
      benchmark::DoNotOptimize(set.Read(buffer.data(), static_cast<UINT>(set.GetLength())));
      set.CloseItem();
    }
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_FindAndReadSigned(benchmark::State& state) { FindAndReadAll(state, "SIGNED"); }
void BM_FindAndReadUnsigned(benchmark::State& state) { FindAndReadAll(state, "UNSIGNED"); }
void BM_FindAndReadFolder(benchmark::State& state) { FindAndReadAll(state, "FOLDER"); }

}  // namespace

BENCHMARK(BM_FindAndReadSigned)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAndReadUnsigned)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAndReadFolder)->Unit(benchmark::kMillisecond);
