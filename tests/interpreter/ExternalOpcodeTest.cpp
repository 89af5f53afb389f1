// Programs of the program folder started and waited for (a small shell
// script stands in for the program), names that leave the folder, and
// documents handed to the desktop's opener (recorded by the headless backend).
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameApp.h"
#include "interpreter/InputRig.h"
#include "platform/api/Path.h"
#include "platform/api/ProgramFolder.h"
#include "support/TempFolder.h"

namespace {

// The host calls expected, in this order, once a program has been tried. Full screen brackets the
// same sound and mixer steps with modal on and off, and ends with a switch to 1 instead of 0.
const std::vector<std::string> kWindowRestore = {"restart sound", "restore mixer", "switch 0 1"};
const std::vector<std::string> kFullScreenRestore = {"modal on",      "remember mixer", "restart sound",
                                                     "restore mixer", "modal off",      "switch 1 1"};

// Sets up a program folder holding one runnable script, and an app whose settings the script
// receives as arguments. Derived tests read the script's args.txt and the recorded boxes, host
// calls and opened documents.
class ExternalOpcodeTest : public ::testing::Test {
 protected:
  // The program folder is set before the app is built, and the tests take the folder back from
  // app->programDir.
  ExternalOpcodeTest() {
    SetProgramFolder(program.str());
    app = std::make_unique<CGameApp>();
    // These values come back in the default argument string in the order windowX, windowY,
    // fullScreen, seOn, seVolume, musicOn, musicVolume: 100|50|0|1|128|0|200 in window mode.
    app->windowX = 100;
    app->windowY = 50;
    app->seOn = 1;
    app->seVolume = 128;
    app->musicOn = 0;
    app->musicVolume = 200;
    rig.platform.MessageBoxes().SetOutput(nullptr);
    // Found without case, as a program copied from a Windows disc would be.
    const std::filesystem::path script =
        program.Write("setup.exe", "#!/bin/sh\nprintf '%s|' \"$@\" > '" + program.str() + "/args.txt'\nexit 3\n");
    // The script needs the execute permission to be started. It writes each argument followed by a
    // bar, so argument boundaries stay visible, and exits with 3.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }
  // The app goes first, while the program folder it was built with is still set; the folder
  // setting is global and must not leak into later tests.
  ~ExternalOpcodeTest() override {
    app.reset();
    SetProgramFolder("");
  }

  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const auto& record : rig.platform.MessageBoxes().Records()) texts.push_back(record.request.text);
    return texts;
  }

  InputRig rig;
  TempFolder program;
  std::unique_ptr<CGameApp> app;
};

// One operand and its outcome. An empty arguments string doubles as the sign that the program did
// not run, and refused separates a rejected name from a program that was looked for and not found.
struct RunCase {
  const char* name;
  const char* program;  // the operand, as the scenario writes it
  const char* shown;    // the name as it arrives
  bool fullScreen;
  const char* arguments;  // what the program was given, "" when it did not run
  bool refused;           // "Unable to start" without touching the window
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class RunProgramTest : public ExternalOpcodeTest, public ::testing::WithParamInterface<RunCase> {};

// The probe after RUNEXE must be reached in every case, so a failed start shows a box but does not
// stop the scenario.
TEST_P(RunProgramTest, RunsWaitsAndRestores) {
  const RunCase& c = GetParam();
  app->fullScreen = c.fullScreen;
  rig.Add("START", std::string("RUNEXE \"") + c.program + "\"\n11 \"A\"\nEND\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, "A") << "the instruction completes";
  EXPECT_EQ(program.Read("args.txt"), c.arguments);

  // Derived from the expected arguments: a program that did not run leaves no args.txt, which is
  // compared as an empty string.
  const bool ran = *c.arguments != '\0';
  std::vector<std::string> boxes;
  if (!ran) boxes.push_back("Unable to start " + std::string(app->programDir.c_str()) + c.shown + ".EXE");
  EXPECT_EQ(BoxTexts(), boxes);
  if (!ran) {
    EXPECT_EQ(rig.platform.MessageBoxes().Records()[0].request.type, MB_ICONSTOP);
  }

  const std::vector<std::string> none;
  // A missing program still goes through the window's restore sequence, while a refused name
  // leaves no host call at all.
  EXPECT_EQ(rig.host.calls, c.refused ? none : c.fullScreen ? kFullScreenRestore : kWindowRestore);
  EXPECT_TRUE(IsWindowVisible(rig.host.GetSafeHwnd()));
  EXPECT_FALSE(rig.platform.Windows().Screen().topmost);
}

// The doubled backslashes are escaped twice, once for C++ and once for the scenario source: the
// operand reaches the interpreter as ..\SETUP, which is the form that the box shows.
INSTANTIATE_TEST_SUITE_P(
    Programs, RunProgramTest,
    ::testing::Values(
        RunCase{"window_mode", "SETUP", "SETUP", false, "/PARA|100|50|0|1|128|0|200|0x00000000|", false},
        RunCase{"full_screen", "Setup", "Setup", true, "/PARA|100|50|1|1|128|0|200|0x00000000|", false},
        RunCase{"missing_program", "NOSUCH", "NOSUCH", false, "", false},
        RunCase{"parent_folder", "..\\\\SETUP", "..\\SETUP", false, "", true},
        RunCase{"sub_folder", "x/SETUP", "x/SETUP", false, "", true},
        RunCase{"dots", "..", "..", false, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The two spaces in "a  b" separate two arguments and add no empty one, hence a|b|. The result 3
// is the script's own exit status, and a program that cannot be found gives 0.
TEST_F(ExternalOpcodeTest, GivenArgumentsReplaceTheSettingsAndTheExitCodeComesBack) {
  const std::string folder = app->programDir.c_str();
  const std::string path = folder + "SETUP.EXE";
  EXPECT_EQ(rig.Interp().RunProgramAndWait(path.c_str(), "a  b"), 3u);
  EXPECT_EQ(program.Read("args.txt"), "a|b|");
  EXPECT_EQ(rig.Interp().RunProgramAndWait((folder + "NONE.EXE").c_str(), "a"), 0u);
}

struct DocumentCase {
  const char* name;
  const char* document;
  bool associated;
  const char* opened;  // relative to the program folder, or as is when it starts with a scheme; "" for nothing
};
void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }

// Shares the folder and app of the program tests; the script there plays no part.
class OpenDocumentTest : public ExternalOpcodeTest, public ::testing::WithParamInterface<DocumentCase> {};

TEST_P(OpenDocumentTest, HandsTheDocumentOnAndCompletesWithoutABox) {
  const DocumentCase& c = GetParam();
  program.Write("manual/readme.txt", "read me");
  const std::string before = GetCurrentDirectoryPath();
  // The document operands are relative, so the program folder is made the current directory for
  // the run. The old directory is put back before the checks, and so before the temporary folder
  // goes away.
  ASSERT_TRUE(SetCurrentDirectoryA(program.SystemPath().c_str()));
  rig.platform.Shell().SetAssociated(c.associated);
  rig.Add("START", std::string("OPENDOC \"") + c.document + "\"\n11 \"A\"\nEND\n");
  EXPECT_FALSE(rig.Run());
  SetCurrentDirectoryA(before.c_str());

  EXPECT_EQ(rig.probes, "A");
  EXPECT_TRUE(BoxTexts().empty());
  std::vector<std::string> opened;
  // A colon marks an address, which must be handed on unchanged; other names are expected as full
  // paths with the case they have on disk.
  if (*c.opened) opened.push_back(std::string(c.opened).find(':') != std::string::npos ? c.opened
                                                                                       : program.str() + "/" + c.opened);
  EXPECT_EQ(rig.platform.Shell().Opened(), opened);
}

// The last two cases open nothing, and the test still expects the probe and no message box.
INSTANTIATE_TEST_SUITE_P(
    Documents, OpenDocumentTest,
    ::testing::Values(DocumentCase{"path_found_without_case", "MANUAL\\\\ReadMe.TXT", true, "manual/readme.txt"},
                      DocumentCase{"address", "https://example.org/a?b", true, "https://example.org/a?b"},
                      DocumentCase{"no_program_for_it", "manual\\\\readme.txt", false, ""},
                      DocumentCase{"missing_document", "nothing.txt", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
