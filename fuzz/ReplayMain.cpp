// Replays fuzz inputs through a target without libFuzzer: every regular file
// of each folder (or each file) named on the command line, in name order.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "FuzzTarget.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> InputsOf(const fs::path& where) {
  std::vector<fs::path> inputs;
  std::error_code error;
  if (fs::is_directory(where, error)) {
    for (const auto& entry : fs::directory_iterator(where, error))
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
  } else if (fs::is_regular_file(where, error)) {
    inputs.push_back(where);
  }
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  size_t replayed = 0;
  double slowest = 0;
  fs::path slowestInput;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 1; i < argc; ++i) {
    for (const fs::path& input : InputsOf(argv[i])) {
      std::ifstream file(input, std::ios::binary);
      const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
      std::printf("%s\n", input.c_str());
      std::fflush(stdout);
      const auto before = std::chrono::steady_clock::now();
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
      // The slowest input names the path a damaged file can make slow.
      if (took > slowest) {
        slowest = took;
        slowestInput = input;
      }
      ++replayed;
    }
  }
  const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // A throughput figure later changes to the readers can be compared with.
  std::printf("replayed %zu inputs in %.1f ms (%.0f per s); slowest %.1f ms: %s\n", replayed, elapsed,
              elapsed > 0 ? replayed * 1000.0 / elapsed : 0.0, slowest, slowestInput.c_str());
  return replayed > 0 ? 0 : 1;
}
