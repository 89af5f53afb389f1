// Music tracks as the streamer reads them in place: an item of a file found
// as Ogg Vorbis or WAVE and read on, looping, for a few ring quarters.
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "sound/MusicTrack.h"

namespace {

void CloseTrackFile(HANDLE handle) {
  if (handle) CloseHandle(handle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/sl-fuzz-music-" + std::to_string(::getpid());
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // The item sits after a few bytes of another, as in an archive.
    file.write("PAD!", 4);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return 0;
  MusicTrackRequest request;
  request.handle = handle;
  request.start = 4;
  request.end = 4 + size;
  CMusicTrack track;
  WAVEFORMATEX format{};
  if (!track.Open(request, &format)) {
    track.Close(&CloseTrackFile);
    return 0;
  }
  std::vector<BYTE> quarter(8192);
  track.Rewind(true);
  for (int i = 0; i < 16; ++i) track.Read(quarter.data(), static_cast<DWORD>(quarter.size()));
  track.Rewind(false);
  for (int i = 0; i < 16 && track.Read(quarter.data(), static_cast<DWORD>(quarter.size())); ++i) {
  }
  track.Close(&CloseTrackFile);
  return 0;
}
