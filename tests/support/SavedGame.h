// A game folder for whole-program runs that keep their state in the system
// save file from run to run: each run brings its own START and LOAD, and the
// test reads what the runs saved.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/ArchiveLayout.h"
#include "lib/ArchiveWriter.h"
#include "lib/savefile/SaveFileImage.h"
#include "lib/scenario/ScenarioAssembler.h"
#include "support/HeadlessRunner.h"
#include "support/TempFolder.h"
#include "support/TestGame.h"

constexpr DWORD kFirstRecord = 7376;
constexpr DWORD kPixelsInRecord = 56;

inline std::vector<BYTE> Assemble(const std::string& source) {
  std::string error;
  auto file = AssembleScenario(source, {}, error);
  EXPECT_TRUE(file) << error;
  return file ? *file : std::vector<BYTE>();
}

class SavedGame {
 public:
  SavedGame() {
    TestGame game;
    game.scenarios = false;
    game.WriteTo(folder);
  }

  // The pictures of the image archive in place of the test game's own.
  void SetImages(const std::vector<ArchiveItem>& images) const {
    WriteArchive(folder.path() / "PXD", archive_layout::kFolder, images);
  }

  RunResult Run(const std::string& start, const std::string& load = "END\n",
                const std::string& arguments = "--until 5000") {
    WriteArchive(folder.path() / "ISF", archive_layout::kSigned,
                 std::vector<ArchiveItem>{{"START", Assemble(start)}, {"LOAD", Assemble(load)}});
    return RunHeadless(folder, arguments);
  }

  std::vector<BYTE> SaveFile() const { return savefile::ReadFileBytes(folder.str() + "/ZORBALUN.SAV"); }

  TempFolder folder;
};

inline LONG ValueAt(const std::vector<BYTE>& bytes, std::size_t at) {
  return static_cast<LONG>(bytes.at(at) | (bytes.at(at + 1) << 8) | (bytes.at(at + 2) << 16) |
                           (static_cast<DWORD>(bytes.at(at + 3)) << 24));
}
