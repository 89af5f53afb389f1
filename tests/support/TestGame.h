// A game folder for runs of the whole program: GAME.SUF, an image archive and
// the scenario archive holding START, written by the tools' own writers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/ArchiveLayout.h"
#include "lib/ArchiveWriter.h"
#include "lib/scenario/ScenarioAssembler.h"
#include "support/TempFolder.h"

// A scenario file of the source; a failed assembly fails the test and gives no bytes.
inline std::vector<BYTE> AssembleScenarioBytes(const std::string& source) {
  std::string error;
  auto file = AssembleScenario(source, {}, error);
  EXPECT_TRUE(file) << error;
  return file ? *file : std::vector<BYTE>();
}

struct TestGame {
  // A further archive of the game, such as the sound effects "SE".
  struct Archive {
    std::string name;
    int kind;
    std::vector<ArchiveItem> items;
  };

  std::string title = "Test Game";
  std::string startSource = "loop: GOTO @loop\n";  // runs until something ends it
  bool images = true;
  bool scenarios = true;
  std::vector<Archive> archives;

  void WriteTo(const TempFolder& folder) const {
    folder.Write("GAME.SUF", "[StartUpInfo]\r\nTITLE=" + title + "\r\n");
    if (images) WriteArchive(folder.path() / "PXD", archive_layout::kFolder, std::vector<ArchiveItem>{{"BLANK", {0}}});
    for (const Archive& archive : archives) WriteArchive(folder.path() / archive.name, archive.kind, archive.items);
    if (!scenarios) return;
    std::string error;
    auto start = AssembleScenario(startSource, {}, error);
    ASSERT_TRUE(start) << error;
    WriteArchive(folder.path() / "ISF", archive_layout::kSigned, std::vector<ArchiveItem>{{"START", *start}});
  }
};
