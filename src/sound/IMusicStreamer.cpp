/*
 * Keeps one process-wide factory pointer and makes a streamer through it on demand.
 */
#include "sound/IMusicStreamer.h"

#include <atomic>

namespace {

std::atomic<MusicStreamerFactory> streamerFactory{nullptr};

}  // namespace

void SetMusicStreamerFactory(MusicStreamerFactory factory) { streamerFactory = factory; }

MusicStreamerFactory GetMusicStreamerFactory() { return streamerFactory; }

std::unique_ptr<IMusicStreamer> CreateMusicStreamer() {
  // Read once, so the pointer tested is the pointer called.
  const MusicStreamerFactory factory = streamerFactory;
  return factory ? factory() : nullptr;
}
