// Movie files: the container opened, then the first seconds of pictures
// (scaled into a small frame) and of sound decoded. FFmpeg reads files by
// name, so the bytes go to a file of this process first.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "platform/api/MovieDecoder.h"

namespace {

constexpr int64_t kDecodedMs = 3000;

// Removed again when the process ends.
struct InputFileName {
  std::string path =
      (std::filesystem::temp_directory_path() / ("sl-fuzz-movie-" + std::to_string(::getpid()) + ".avi")).string();
  ~InputFileName() { std::filesystem::remove(path); }
};

const std::string& InputFile() {
  static const InputFileName name;
  return name.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(InputFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  CMovieDecoder decoder;
  if (decoder.Open(InputFile(), 22050) != CMovieDecoder::OpenResult::kOpened) return 0;
  CMoviePicture picture;
  std::vector<DWORD> frame(64 * 48);
  for (int n = 0; n < 100 && decoder.DecodePicture(picture) && picture.timeMs < kDecodedMs; ++n)
    decoder.ConvertPicture(picture, frame.data(), 64, 48, 64);
  std::vector<int16_t> sound;
  int64_t startMs = 0;
  for (int n = 0; n < 400 && decoder.DecodeSound(sound, &startMs) && startMs < kDecodedMs; ++n) sound.clear();
  return 0;
}
