// Movie files for the tests, the benchmark and the demo: an AVI of drawn
// pictures with a steady tone, written through libavformat and libavcodec.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class MovieCodec { kMpeg4, kMjpeg, kMpeg1 };

struct MovieSpec {
  int width = 320;
  int height = 240;
  int framesPerSecond = 15;
  int frameCount = 15;
  MovieCodec codec = MovieCodec::kMpeg4;
  // False writes no picture stream (the frames still give the length).
  bool pictures = true;
  // Fills picture n: width * height pixels of blue, green, red, zero, rows from the top.
  std::function<void(int frame, std::vector<uint32_t>& pixels)> draw;
  // Stereo 16-bit sound at this rate; 0 writes no sound stream.
  int soundRate = 22050;
  double toneHz = 440.0;
  double toneLevel = 0.5;  // of full scale
};

// False (with a reason) when the file cannot be written.
bool WriteMovieFile(const std::string& path, const MovieSpec& spec, std::string& error);

// The tone's sample at index i (both channels carry it).
int16_t ToneSample(const MovieSpec& spec, int64_t index);
