// movie-tool OUT.avi [--size WxH] [--fps N] [--codec mpeg4|mjpeg|mpeg1]
//                    [--tone HZ] [--rate HZ | --no-sound] --picture FILE SECONDS...
// Writes a movie of drawn pictures (PNG or BMP), each shown for its seconds
// and faded into the next over its last half second, with a bar that crosses
// the bottom edge once over the whole movie, and a steady tone.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lib/MovieWriter.h"
#include "lib/PictureFiles.h"

namespace {

struct Shot {
  Picture picture;
  // At least 1, and worked out with the frame rate in force when the picture's option was read.
  int frames = 0;
};

int Usage() {
  std::fprintf(stderr,
               "usage: movie-tool OUT.avi [--size WxH] [--fps N] [--codec mpeg4|mjpeg|mpeg1] [--tone HZ]\n"
               "                  [--rate HZ | --no-sound] --picture FILE SECONDS...\n");
  return 2;
}

// The picture's colour at a point of the movie, scaled to fill it.
uint32_t Sample(const Picture& picture, int x, int y, int width, int height) {
  // Nearest-pixel scaling in whole numbers: for a picture 100 wide in a movie 320 wide, x = 319
  // reads column 99. Width and height scale apart, so the picture is stretched rather than
  // cropped.
  const int px = std::min(picture.width - 1, x * picture.width / width);
  const int py = std::min(picture.height - 1, y * picture.height / height);
  const uint8_t* p = picture.Pixel(px, py);
  // Picture bytes run blue, green, red, so the result is 0x00RRGGBB, the layout Mix and the white
  // bar also use.
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

// Blends each 8-bit channel by itself, so nothing carries into its neighbour. The two weights add
// up to 256, which the shift by 8 divides out: 100 and 200 at weight 128 give 38400 >> 8 = 150.
uint32_t Mix(uint32_t a, uint32_t b, int weight /* of b, 0..256 */) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= static_cast<uint32_t>((ca * (256 - weight) + cb * weight) >> 8) << shift;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  MovieSpec spec;
  std::vector<Shot> shots;
  const std::string out = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    // A malformed size matches none of the later options either, so it ends in the usage message.
    if (arg == "--size" && hasValue && std::sscanf(argv[++i], "%dx%d", &spec.width, &spec.height) == 2) continue;
    if (arg == "--fps" && hasValue) { spec.framesPerSecond = std::atoi(argv[++i]); continue; }
    if (arg == "--tone" && hasValue) { spec.toneHz = std::atof(argv[++i]); continue; }
    if (arg == "--rate" && hasValue) { spec.soundRate = std::atoi(argv[++i]); continue; }
    if (arg == "--no-sound") { spec.soundRate = 0; continue; }
    if (arg == "--codec" && hasValue) {
      const std::string codec = argv[++i];
      if (codec == "mpeg4") spec.codec = MovieCodec::kMpeg4;
      else if (codec == "mjpeg") spec.codec = MovieCodec::kMjpeg;
      else if (codec == "mpeg1") spec.codec = MovieCodec::kMpeg1;
      else return Usage();
      continue;
    }
    if (arg == "--picture" && i + 2 < argc) {
      Shot shot;
      ByteVector bytes;
      std::string error;
      if (!picture_files::ReadFile(argv[i + 1], bytes) || !picture_files::DecodePicture(bytes, shot.picture, error)) {
        std::fprintf(stderr, "movie-tool: %s: cannot read the picture %s\n", argv[i + 1], error.c_str());
        return 1;
      }
      // Uses the rate read so far, so --fps has to come before the pictures it applies to. The
      // count is cut down, 2.5 seconds at 25 frames giving 62, but is never below 1, which keeps
      // the movie's frame count above zero for the division in the draw callback.
      shot.frames = std::max(1, static_cast<int>(std::atof(argv[i + 2]) * spec.framesPerSecond));
      shots.push_back(std::move(shot));
      i += 2;
      continue;
    }
    return Usage();
  }
  if (shots.empty() || spec.framesPerSecond <= 0) return Usage();

  std::vector<int> shotOfFrame;
  // One entry per movie frame naming its shot, so the callback finds the picture for any frame
  // number without a search.
  for (size_t s = 0; s < shots.size(); ++s) shotOfFrame.insert(shotOfFrame.end(), shots[s].frames, static_cast<int>(s));
  std::vector<int> firstFrame(shots.size(), 0);
  // Running sum of the lengths before each shot: shots of 50 and 75 frames start at 0 and 50.
  for (size_t s = 1; s < shots.size(); ++s) firstFrame[s] = firstFrame[s - 1] + shots[s - 1].frames;
  spec.frameCount = static_cast<int>(shotOfFrame.size());
  // Half a second in whole frames, 12 at 25 per second; at 1 per second it is 0 and the pictures
  // cut without a fade.
  const int fade = spec.framesPerSecond / 2;
  // The callback holds references to main's locals, spec included, so it may only run while main
  // is active. It writes width x height pixels by index and relies on the buffer having that size
  // already.
  spec.draw = [&](int n, std::vector<uint32_t>& pixels) {
    const int s = shotOfFrame[n];
    const int intoShot = n - firstFrame[s];
    // Counts the current frame too, so it is 1 on the shot's last frame.
    const int leftInShot = shots[s].frames - intoShot;
    // The last shot has no successor and so never fades.
    const bool fading = s + 1 < static_cast<int>(shots.size()) && leftInShot <= fade && fade > 0;
    // Rises in even steps that stop short of both ends: with fade = 12 it goes from 256 / 13 = 19
    // to 3072 / 13 = 236, and the next shot's first frame completes the change.
    const int weight = fading ? (fade - leftInShot + 1) * 256 / (fade + 1) : 0;
    for (int y = 0; y < spec.height; ++y)
      for (int x = 0; x < spec.width; ++x) {
        uint32_t c = Sample(shots[s].picture, x, y, spec.width, spec.height);
        if (fading) c = Mix(c, Sample(shots[s + 1].picture, x, y, spec.width, spec.height), weight);
        pixels[static_cast<size_t>(y) * spec.width + x] = c;
      }
    const int barHeight = std::max(2, spec.height / 40);
    // Counting from n + 1 makes the bar reach the full width exactly on the last frame: with 100
    // frames and a width of 320 it runs from 3 to 320.
    const int barEnd = (n + 1) * spec.width / spec.frameCount;
    for (int y = spec.height - barHeight; y < spec.height; ++y)
      std::fill_n(pixels.begin() + static_cast<size_t>(y) * spec.width, barEnd, 0x00FFFFFFu);
  };
  std::string error;
  if (!WriteMovieFile(out, spec, error)) {
    std::fprintf(stderr, "movie-tool: %s: %s\n", out.c_str(), error.c_str());
    return 1;
  }
  return 0;
}
