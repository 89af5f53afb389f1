/*
 * Hands debug text to one replaceable sink, called with the mutex held, so a sink must not call
 * either of these functions itself.
 */
#include "platform/api/DebugOutput.h"

#include <mutex>

namespace {

struct DebugSink {
  std::mutex mutex;
  std::function<void(const char*)> sink;
};

DebugSink& Sink() {
  static DebugSink sink;
  return sink;
}

}  // namespace

void OutputDebugStringA(const char* text) {
  DebugSink& debug = Sink();
  std::lock_guard lock(debug.mutex);
  if (debug.sink && text) debug.sink(text);
}

void SetDebugOutputSink(std::function<void(const char*)> sink) {
  DebugSink& debug = Sink();
  std::lock_guard lock(debug.mutex);
  debug.sink = std::move(sink);
}
