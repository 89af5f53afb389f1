// Movies for the tests, written by the tools' movie writer: picture n is one
// flat colour whose red byte tells n, so a captured frame says which picture
// it shows; the sound is the writer's steady tone.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/MovieWriter.h"

inline constexpr int kMoviePictureStep = 8;

inline uint32_t MoviePictureColour(int n) {
  const uint32_t red = static_cast<uint32_t>(16 + (n * kMoviePictureStep) % 224);
  return (red << 16) | ((255 - red) << 8) | 0x40;
}

// The picture a pixel of the frame shows, -1 when it is none of them.
inline int MoviePictureOf(uint32_t pixel) {
  const int red = static_cast<int>((pixel >> 16) & 0xFF), green = static_cast<int>((pixel >> 8) & 0xFF);
  if (std::abs(red + green - 255) > 24 || std::abs(static_cast<int>(pixel & 0xFF) - 0x40) > 24) return -1;
  return static_cast<int>(std::lround((red - 16) / static_cast<double>(kMoviePictureStep)));
}

inline MovieSpec ColourMovieSpec(int width, int height, int framesPerSecond, int frameCount, int soundRate) {
  MovieSpec spec;
  spec.width = width;
  spec.height = height;
  spec.framesPerSecond = framesPerSecond;
  spec.frameCount = frameCount;
  spec.soundRate = soundRate;
  spec.draw = [](int n, std::vector<uint32_t>& pixels) { std::fill(pixels.begin(), pixels.end(), MoviePictureColour(n)); };
  return spec;
}

inline bool WriteColourMovie(const std::string& path, const MovieSpec& spec) {
  std::string error;
  return WriteMovieFile(path, spec, error);
}
