// Whole-program runs that capture frames: a scenario assembled by the
// scenario-asm program into the game folder, and a frame the run wrote read
// back as a picture.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "lib/Picture.h"
#include "lib/PictureFiles.h"
#include "support/TempFolder.h"

// Assembles the folder's START.txt into ISF/START.ISF; the tool's exit status.
inline int AssembleStartScenario(const TempFolder& game) {
  game.MakeFolder("ISF");
  const std::string command = std::string(SL_BIN_DIR) + "/scenario-asm " + game.str() + "/START.txt " + game.str() +
                              "/ISF/START.ISF";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline Picture ReadFrame(const std::filesystem::path& file) {
  ByteVector bytes;
  Picture picture;
  std::string error;
  EXPECT_TRUE(picture_files::ReadFile(file.string(), bytes)) << file;
  EXPECT_TRUE(picture_files::DecodePicture(bytes, picture, error)) << error;
  return picture;
}

// Where the first pixel differs, or "" when the pictures are equal.
inline std::string FirstDifference(const Picture& expected, const Picture& actual) {
  if (expected.width != actual.width || expected.height != actual.height) return "the sizes differ";
  for (int y = 0; y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x)
      if (!std::equal(expected.Pixel(x, y), expected.Pixel(x, y) + 3, actual.Pixel(x, y)))
        return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return "";
}
