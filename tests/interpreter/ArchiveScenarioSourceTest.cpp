// Scenarios read from the scenario archive set on disk.
#include <gtest/gtest.h>

#include "archive/ArchiveLayout.h"
#include "interpreter/ArchiveScenarioSource.h"
#include "lib/ArchiveWriter.h"
#include "support/ScenarioRig.h"
#include "support/TempFolder.h"

namespace {
// Gives the item even when assembly fails: the error is recorded as a test failure and the item
// gets empty bytes, so the null result is never dereferenced.
ArchiveItem Assembled(const char* name, const char* source, const ScenarioFileOptions& options = {}) {
  std::string error;
  auto file = AssembleScenario(source, options, error);
  EXPECT_TRUE(file) << error;
  return {name, file ? *file : std::vector<BYTE>()};
}
}  // namespace

// The probe order shows the call and the return: START records A, CALLSCN finds "sub" under the
// stored name SUB.ISF despite the case and the extension, S is recorded there, and RETSCN resumes
// START for C.
TEST(ArchiveScenarioSource, RunsScenariosOfEveryArchiveKind) {
  for (int kind : {archive_layout::kFolder, archive_layout::kUnsigned, archive_layout::kSigned}) {
    TempFolder folder;
    const std::vector<ArchiveItem> items = {
        Assembled("START", "11 \"A\"\nCALLSCN \"sub\"\n11 \"C\"\nEND\n"),
        Assembled("SUB.ISF", "11 \"S\"\nRETSCN\n", {kScenarioModeRotation, 0, true}),
    };
    WriteArchive(folder.path() / "ISF", kind, items);
    ScenarioRig rig(std::make_unique<CArchiveScenarioSource>(folder.SystemPath().c_str(), "ISF"));
    ASSERT_TRUE(rig.Interp().IsReady()) << kind;
    EXPECT_FALSE(rig.Run()) << kind;
    EXPECT_EQ(rig.probes, "ASC") << kind;
    EXPECT_FALSE(rig.Interp().IsHalted()) << kind;
  }
}

// START jumps to a name that the archive does not hold. The interpreter must halt with exactly one
// message box, and the count is asserted first because the next line indexes the records.
TEST(ArchiveScenarioSource, MissingScenarioShowsTheArchiveMessageAndHalts) {
  TempFolder folder;
  WriteArchive(folder.path() / "ISF", archive_layout::kSigned,
               std::vector<ArchiveItem>{Assembled("START", "JUMPSCN \"NOWHERE\"\n")});
  ScenarioRig rig(std::make_unique<CArchiveScenarioSource>(folder.SystemPath().c_str(), "ISF"));
  EXPECT_FALSE(rig.Run());
  EXPECT_TRUE(rig.Interp().IsHalted());
  const auto& records = rig.platform.MessageBoxes().Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].request.text, "Fail to open NOWHERE");
}

// The folder stays empty, so the rig's interpreter already fails while it is being set up; no
// scenario is added or run.
TEST(ArchiveScenarioSource, NoScenarioArchiveLeavesTheInterpreterUnready) {
  TempFolder folder;
  ScenarioRig rig(std::make_unique<CArchiveScenarioSource>(folder.SystemPath().c_str(), "ISF"));
  EXPECT_FALSE(rig.Interp().IsReady());
  EXPECT_EQ(rig.LastBoxText(), "Can\x92t use the connected file ISF.");  // code page 1252
}
