// Whole-program runs that capture frames: a scenario assembled by the
// scenario-asm program into the game folder, and a frame the run wrote read
// back as a picture.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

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
