/*
 * Keeps one process-wide output stream and writes clock-stamped lines to it, doing nothing while
 * none is set.
 */
#include "platform/api/Trace.h"

#include <atomic>
#include <mutex>

#include "platform/api/Clock.h"

namespace {
std::atomic<std::FILE*> g_output{nullptr};
std::mutex g_mutex;
}  // namespace

void SetTraceOutput(std::FILE* output) { g_output.store(output); }
bool TraceEnabled() { return g_output.load() != nullptr; }

void TraceLine(std::string_view line) {
  std::FILE* output = g_output.load();
  if (!output) return;
  // Covers the write and its flush, so lines from several threads do not mix.
  std::lock_guard<std::mutex> lock(g_mutex);
  std::fprintf(output, "%u %.*s\n", timeGetTime(), static_cast<int>(line.size()), line.data());
  std::fflush(output);
}
