// System options, state tests and system values against the application's
// switches, the interpreter's modes and a fake main window.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "platform/api/CodePage.h"
#include "platform/api/KeyState.h"
#include "platform/api/ProgramFolder.h"
#include "platform/api/VirtualKeys.h"
#include "save/SystemSaveFile.h"
#include "support/ScenarioRig.h"
#include "support/TempFolder.h"

namespace {

// One member of the application as a DWORD, whatever its own type, so that the tables below can
// set and check flags and numbers alike by name.
struct Switch {
  const char* name;
  std::function<DWORD(const CGameApp&)> get;
  std::function<void(CGameApp&, DWORD)> set;
};

// The stringized member is also the name used in the settings strings, so renaming a member means
// changing those strings too. The setter casts back to the member's own type: a bool member would
// turn any nonzero value into 1, while a wider one keeps the number, as faceVariantB does with 7.
#define SWITCH(field)                                                                  \
  Switch {                                                                             \
    #field, [](const CGameApp& app) { return static_cast<DWORD>(app.field); },         \
        [](CGameApp& app, DWORD v) { app.field = static_cast<decltype(app.field)>(v); } \
  }

// SetUp clears exactly the members listed here, and the settings strings can name no others. A new
// switch has to be added here before a case can use it.
const Switch kSwitches[] = {
    SWITCH(messageMode),         SWITCH(textOn),
    SWITCH(voiceOn),             SWITCH(seOn),
    SWITCH(textRadioAllowed),    SWITCH(voiceRadioAllowed),
    SWITCH(textVoiceRadioAllowed), SWITCH(speedControlAllowed),
    SWITCH(voiceTestAllowed),    SWITCH(seTestAllowed),
    SWITCH(voiceControlsAllowed), SWITCH(seControlsAllowed),
    SWITCH(musicControlsAllowed), SWITCH(clickEndsSkip),
    SWITCH(loadSaveByScript),    SWITCH(logEnabled),
    SWITCH(rightClickHides),     SWITCH(messageToSaveTitle),
    SWITCH(faceVariantB),        SWITCH(fullScreen),
};

const Switch& FindSwitch(const std::string& name) {
  for (const Switch& s : kSwitches)
    if (name == s.name) return s;
  // The failure is recorded, but the caller still needs a valid reference, so the first entry
  // stands in. A misspelled name therefore also sets or checks messageMode, which can add a
  // second, misleading failure.
  ADD_FAILURE() << "no switch " << name;
  return kSwitches[0];
}

// "name=value ..." pairs.
template <typename Visit>
void ForEachSetting(const char* settings, Visit visit) {
  // Pairs are split at white space and visited in their written order: "messageMode=2 voiceOn=1"
  // visits messageMode with 2, then voiceOn with 1. An empty string visits nothing. Each pair
  // needs its '=' and a decimal number, as std::stoul throws when it finds no digits.
  std::istringstream in(settings);
  std::string pair;
  while (in >> pair) {
    const std::size_t eq = pair.find('=');
    visit(FindSwitch(pair.substr(0, eq)), static_cast<DWORD>(std::stoul(pair.substr(eq + 1))));
  }
}

// The application object in a program folder of its own, every switch 0.
class SystemOpcodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProgramFolder(program.str());
    SetAnsiCodePage(CP_WESTERN);
    app = std::make_unique<CGameApp>();
    // With this common start a case names only the switches it needs set, and a 0 expected
    // afterwards means the option left the switch off or turned it off.
    for (const Switch& s : kSwitches) s.set(*app, 0);
    app->dataDir = program.SystemPath();
    // The voice archive case writes this file as voice.dat, so finding it must not depend on the
    // case of the letters.
    app->voiceBase = "VOICE.DAT";
    LoadLanguageTable(kLanguageEnglish);
    g_language = kLanguageEnglish;
  }
  // The key states, language, code page and program folder belong to the whole process, so they
  // are put back here for the tests that follow. The application goes first, while the settings it
  // ran under are still in place.
  void TearDown() override {
    app.reset();
    ResetKeyStates();
    g_language = kLanguageEnglish;
    SetAnsiCodePage(0);
    SetProgramFolder("");
  }

  // Runs a scenario of `body` and END; false when it did not end cleanly.
  bool RunScript(const std::string& body) {
    rig.Add("START", body + "\nEND\n");
    // Run returns false once the scenario has ended, but a halted one has stopped as well, so the
    // halt is checked separately. The message shows the probes reached and the last box, which
    // tell how far the script got.
    const bool ended = !rig.Run();
    EXPECT_TRUE(ended && !rig.Interp().IsHalted()) << "probes " << rig.probes << ", box " << rig.LastBoxText();
    return ended && !rig.Interp().IsHalted();
  }

  // Members are destroyed in reverse order, so the folder, declared first, is removed only after
  // the rig and the application are gone.
  TempFolder program;
  ScenarioRig rig;
  std::unique_ptr<CGameApp> app;
};

// The switches in `before` are set on top of the zeros from SetUp, then `script` runs with the
// given sound and language. `after` lists just the switches to check; a switch it leaves out may
// have any value.
struct OptionCase {
  const char* name;
  bool sound;
  int language;
  const char* before;
  const char* script;
  const char* after;
};

// Googletest finds this overload by the argument's type and prints the case's name in place of a
// dump of its bytes.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class SystemOptionTest : public SystemOpcodeTest, public ::testing::WithParamInterface<OptionCase> {};

}  // namespace

// Mode 1 shows why language and sound are parameters. In Japanese with sound and voiceOn=1 it ends
// with voice alone, textOn=0 and voiceOn=1. Take away the sound or the voice, or use English, and
// it ends with text alone.
TEST_P(SystemOptionTest, SetsTheSwitches) {
  const OptionCase& c = GetParam();
  rig.host.soundAvailable = c.sound;
  g_language = c.language;
  ForEachSetting(c.before, [&](const Switch& s, DWORD v) { s.set(*app, v); });
  // The probe after the option shows that the script went on to the next instruction. This matters
  // for the options that change nothing, where the switches alone could not tell an ignored option
  // from a script that stopped there.
  ASSERT_TRUE(RunScript(std::string(c.script) + "\n11 \"A\""));
  EXPECT_EQ(rig.probes, "A") << "the option completes";
  ForEachSetting(c.after, [&](const Switch& s, DWORD v) { EXPECT_EQ(s.get(*app), v) << s.name; });
}

constexpr int kEn = kLanguageEnglish;
constexpr int kJp = kLanguageJapanese;

// Option 0 sets the message mode and which display choices are allowed: all three in mode 0, text
// or voice but not both in mode 1, none in mode 2. Option 1 picks a display: a choice not allowed
// falls back to another, as both without text becomes voice only, and in mode 2 nothing changes.
// For the allowing options 2 to 5, value 0 allows and 1 forbids. Options 6 and 7 follow the
// matching controls switch. For option 18 the value 257 counts as 1, its low byte, while option 10
// ignores 2.
INSTANTIATE_TEST_SUITE_P(
    Options, SystemOptionTest,
    ::testing::Values(
        OptionCase{"mode_0", true, kEn, "messageMode=2", "SYSOPT v:0 v:0",
                   "textRadioAllowed=1 voiceRadioAllowed=1 textVoiceRadioAllowed=1 messageMode=0"},
        OptionCase{"mode_1_english_keeps_text", true, kEn, "voiceOn=1 textVoiceRadioAllowed=1", "SYSOPT v:0 v:1",
                   "textRadioAllowed=1 voiceRadioAllowed=1 textVoiceRadioAllowed=0 messageMode=1 textOn=1 voiceOn=0"},
        OptionCase{"mode_1_japanese_takes_voice", true, kJp, "voiceOn=1 textOn=1", "SYSOPT v:0 v:1",
                   "messageMode=1 textOn=0 voiceOn=1"},
        OptionCase{"mode_1_japanese_without_sound", false, kJp, "voiceOn=1", "SYSOPT v:0 v:1", "textOn=1 voiceOn=0"},
        OptionCase{"mode_1_japanese_voice_off", true, kJp, "voiceOn=0", "SYSOPT v:0 v:1", "textOn=1 voiceOn=0"},
        OptionCase{"mode_2", true, kEn, "textRadioAllowed=1 voiceRadioAllowed=1 textVoiceRadioAllowed=1",
                   "SYSOPT v:0 v:2", "textRadioAllowed=0 voiceRadioAllowed=0 textVoiceRadioAllowed=0 messageMode=2"},
        OptionCase{"mode_3_ignored", true, kEn, "messageMode=1", "SYSOPT v:0 v:3", "messageMode=1"},
        OptionCase{"display_voice_only", true, kEn, "textOn=1 voiceRadioAllowed=1", "SYSOPT v:1 v:0",
                   "textOn=0 voiceOn=1"},
        OptionCase{"display_voice_only_without_sound", false, kEn,
                   "textVoiceRadioAllowed=1 voiceRadioAllowed=1 voiceOn=1", "SYSOPT v:1 v:0", "textOn=1 voiceOn=0"},
        OptionCase{"display_text_only", true, kEn, "textRadioAllowed=1 voiceOn=1 voiceRadioAllowed=1",
                   "SYSOPT v:1 v:1", "textOn=1 voiceOn=0"},
        OptionCase{"display_both_without_text_radio", true, kEn, "textOn=1 voiceRadioAllowed=1", "SYSOPT v:1 v:2",
                   "textOn=0 voiceOn=1"},
        OptionCase{"display_both", true, kEn, "textRadioAllowed=1 textVoiceRadioAllowed=1", "SYSOPT v:1 v:2",
                   "textOn=1 voiceOn=1"},
        OptionCase{"display_fixed_in_mode_2", true, kEn, "messageMode=2 voiceOn=1", "SYSOPT v:1 v:1",
                   "textOn=0 voiceOn=1"},
        OptionCase{"display_3_ignored", true, kEn, "textRadioAllowed=1", "SYSOPT v:1 v:3", "textOn=0 voiceOn=0"},
        OptionCase{"speed_control", true, kEn, "", "SYSOPT v:2 v:0", "speedControlAllowed=1"},
        OptionCase{"speed_control_off", true, kEn, "speedControlAllowed=1", "SYSOPT v:2 v:1", "speedControlAllowed=0"},
        OptionCase{"voice_controls_fixed_mode_without_voice", true, kEn, "messageMode=2 voiceTestAllowed=1",
                   "SYSOPT v:3 v:0", "voiceControlsAllowed=0 voiceTestAllowed=0"},
        OptionCase{"voice_controls", true, kEn, "messageMode=2 voiceOn=1", "SYSOPT v:3 v:0",
                   "voiceControlsAllowed=1 voiceTestAllowed=1"},
        OptionCase{"voice_controls_without_sound", false, kEn, "voiceOn=1", "SYSOPT v:3 v:0",
                   "voiceControlsAllowed=0 voiceTestAllowed=0"},
        OptionCase{"se_controls", true, kEn, "", "SYSOPT v:4 v:0", "seControlsAllowed=1 seTestAllowed=1"},
        OptionCase{"se_controls_without_sound", false, kEn, "seControlsAllowed=1", "SYSOPT v:4 v:0",
                   "seControlsAllowed=0 seTestAllowed=0"},
        OptionCase{"music_controls", true, kEn, "", "SYSOPT v:5 v:0", "musicControlsAllowed=1"},
        OptionCase{"music_controls_off", true, kEn, "musicControlsAllowed=1", "SYSOPT v:5 v:1",
                   "musicControlsAllowed=0"},
        OptionCase{"voice_test_follows_the_controls", false, kEn, "voiceOn=1 voiceControlsAllowed=1",
                   "SYSOPT v:6 v:0", "voiceTestAllowed=1"},
        OptionCase{"voice_test_needs_voice", false, kEn, "voiceControlsAllowed=1 voiceTestAllowed=1",
                   "SYSOPT v:6 v:0", "voiceTestAllowed=0"},
        OptionCase{"se_test_follows_the_controls", false, kEn, "seOn=1 seTestAllowed=1", "SYSOPT v:7 v:0", "seTestAllowed=0"},
        OptionCase{"se_test", false, kEn, "seOn=1 seControlsAllowed=1", "SYSOPT v:7 v:0", "seTestAllowed=1"},
        OptionCase{"app_switches",
                   true, kEn, "logEnabled=1 rightClickHides=1",
                   "SYSOPT v:10 v:1\nSYSOPT v:18 v:1\nSYSOPT v:19 v:0\nSYSOPT v:21 v:0\nSYSOPT v:22 v:1\nSYSOPT v:23 v:7",
                   "clickEndsSkip=1 loadSaveByScript=1 logEnabled=0 rightClickHides=0 messageToSaveTitle=1 "
                   "faceVariantB=7"},
        OptionCase{"switch_values_above_1_ignored", true, kEn, "", "SYSOPT v:10 v:2\nSYSOPT v:18 v:257",
                   "clickEndsSkip=0 loadSaveByScript=1"},
        OptionCase{"options_without_effect", true, kEn, "textOn=1 voiceOn=1",
                   "SYSOPT v:9 v:1\nSYSOPT v:11 v:1\nSYSOPT v:16 v:1\nSYSOPT v:17 v:9\nSYSOPT v:20 v:9\nSYSOPT v:24 "
                   "v:1\nSYSOPT v:-1 v:0",
                   "textOn=1 voiceOn=1 messageMode=0 faceVariantB=0"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each IFSYS jumps over an "X" probe, so "K" alone proves that skip mode was on after value 0 and
// off after value 1. The last two options carry values out of range, 2 for auto mode and 4 for the
// read state, and must leave what was set before them.
TEST_F(SystemOpcodeTest, OptionsOfTheInterpreterAndTheMainWindow) {
  ASSERT_TRUE(RunScript(
      "SYSOPT v:8 v:0\nIFSYS b:8 b:0 @a\n11 \"X\"\n"
      "a: SYSOPT v:8 v:1\nIFSYS b:8 b:1 @b\n11 \"X\"\n"
      "b: SYSOPT v:14 v:3\nSYSOPT v:8 v:2\nSYSOPT v:12 v:1\nSYSOPT v:13 v:0\nSYSOPT v:13 v:1\nSYSOPT v:15 v:1\n"
      "SYSOPT v:12 v:2\nSYSOPT v:14 v:4\n11 \"K\""));
  EXPECT_EQ(rig.probes, "K");
  CScenarioInterpreter& in = rig.Interp();
  EXPECT_TRUE(in.IsSkipping(true));
  ASSERT_EQ(rig.host.stoppedSlots.size(), 1u) << "only value 0 stops the voice";
  EXPECT_EQ(rig.host.stoppedSlots[0], std::make_pair(32, false));
  EXPECT_TRUE(in.IsAutoMode());
  // Option 13 asks for the windows twice, with 0 to hide and 1 to show, and the host notes the
  // calls in that order.
  EXPECT_EQ(rig.host.windowShows, (std::vector<bool>{false, true}));
  // The script sets read state 3 and then turns skip mode on with value 2, which brings it to 1.
  // The later value 4 does not change it.
  EXPECT_EQ(in.GetReadState(), 1) << "skip mode on takes read-skip off again";
  EXPECT_TRUE(rig.host.backlogAllowed);
}

namespace {

// `before` sets application switches directly, while `setup` reaches states held by the
// interpreter, such as skip and auto mode, through the script itself.
struct StateCase {
  const char* name;
  const char* before;  // switches
  const char* setup;   // instructions before the test
  const char* test;    // what, value
  bool jumps;
  bool voiceArchive = false;
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class SystemStateTest : public SystemOpcodeTest, public ::testing::WithParamInterface<StateCase> {};

}  // namespace

TEST_P(SystemStateTest, Jumps) {
  const StateCase& c = GetParam();
  ForEachSetting(c.before, [&](const Switch& s, DWORD v) { s.set(*app, v); });
  rig.host.soundAvailable = true;
  // The cases for what 13 rest on this state: 2 counts as put away, so value 0 jumps and value 1
  // does not.
  rig.host.messageWindowState = 2;
  // The file has to exist before the script runs. The cases without it expect what 17 to report no
  // archive.
  if (c.voiceArchive) program.Write("voice.dat", "archive");
  // The END after the "N" probe keeps a test that does not jump from running on into the label,
  // which would give "NY".
  ASSERT_TRUE(RunScript(std::string(c.setup) + "IFSYS " + c.test + " @y\n11 \"N\"\nEND\ny: 11 \"Y\""));
  EXPECT_EQ(rig.probes, c.jumps ? "Y" : "N");
}

// For most of these tests value 0 asks whether something is on or allowed and 1 whether it is off
// or forbidden. What 15 is the other way round: 1 asks whether the log is allowed. What 1 compares
// the display: 0 for voice alone, 1 for text alone, 2 for both. What 10 looks at the value alone
// and jumps for 1 but not for 0. What 11 takes any nonzero value as full screen, so 7 matches a
// switch of 1.
INSTANTIATE_TEST_SUITE_P(
    States, SystemStateTest,
    ::testing::Values(StateCase{"message_mode", "messageMode=1", "", "b:0 b:1", true},
                      StateCase{"message_mode_differs", "messageMode=2", "", "b:0 b:1", false},
                      StateCase{"voice_only", "voiceOn=1", "", "b:1 b:0", true},
                      StateCase{"text_only", "textOn=1", "", "b:1 b:1", true},
                      StateCase{"text_only_with_voice", "textOn=1 voiceOn=1", "", "b:1 b:1", false},
                      StateCase{"text_and_voice", "textOn=1 voiceOn=1", "", "b:1 b:2", true},
                      StateCase{"display_3_never", "textOn=1 voiceOn=1", "", "b:1 b:3", false},
                      StateCase{"speed_control_allowed", "speedControlAllowed=1", "", "b:2 b:0", true},
                      StateCase{"speed_control_not_forbidden", "speedControlAllowed=1", "", "b:2 b:1", false},
                      StateCase{"voice_controls_forbidden", "", "", "b:3 b:1", true},
                      StateCase{"se_controls", "seControlsAllowed=1", "", "b:4 b:0", true},
                      StateCase{"music_controls", "musicControlsAllowed=1", "", "b:5 b:0", true},
                      StateCase{"voice_test", "voiceTestAllowed=1", "", "b:6 b:0", true},
                      StateCase{"se_test_forbidden", "seTestAllowed=1", "", "b:7 b:1", false},
                      StateCase{"skipping", "", "SYSOPT v:8 v:2\n", "b:8 b:0", true},
                      StateCase{"not_skipping", "", "", "b:8 b:1", true},
                      StateCase{"sound", "", "", "b:9 b:0", true},
                      StateCase{"no_sound", "", "", "b:9 b:1", false},
                      StateCase{"always", "", "", "b:10 b:1", true},
                      StateCase{"never", "", "", "b:10 b:0", false},
                      StateCase{"full_screen", "fullScreen=1", "", "b:11 b:7", true},
                      StateCase{"windowed", "fullScreen=1", "", "b:11 b:0", false},
                      StateCase{"auto_mode", "", "SYSOPT v:12 v:1\n", "b:12 b:0", true},
                      StateCase{"auto_mode_off", "", "", "b:12 b:1", true},
                      StateCase{"windows_put_away", "", "", "b:13 b:0", true},
                      StateCase{"windows_visible", "", "", "b:13 b:1", false},
                      StateCase{"read_state", "", "SYSOPT v:14 v:3\n", "b:14 b:3", true},
                      StateCase{"log_allowed", "", "SYSOPT v:15 v:1\n", "b:15 b:1", true},
                      StateCase{"log_not_allowed", "", "", "b:15 b:1", false},
                      StateCase{"what_16_never", "", "", "b:16 b:0", false},
                      StateCase{"no_voice_archive", "", "", "b:17 b:0", true},
                      StateCase{"no_voice_archive_differs", "", "", "b:17 b:1", false},
                      StateCase{"voice_archive", "", "", "b:17 b:1", true, true},
                      StateCase{"what_18_never", "", "", "b:18 b:0", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Every reading goes into a variable of its own, so one run checks them all. For what 4 the
// variable is also the input: it holds the slot number before the call and the answer after it, so
// slot 3, given a state above, turns into 1 and slot 4 into 0.
TEST_F(SystemOpcodeTest, SystemValues) {
  rig.host.scrollViewActive = true;
  rig.host.shownCharacters = 42;
  g_systemSaveFile.SetSetting(CSystemSaveFile::effectSpeed, 40);
  g_systemSaveFile.SetSetting(CSystemSaveFile::scriptOption, 3);
  rig.Interp().SetSoundSlotState(3, 2);
  rig.Interp().SetVoiceState(1);
  // The key stays down for the whole run; TearDown releases it.
  SetLogicalKeyState(VK_CONTROL, true);
  ASSERT_TRUE(RunScript(
      "TIMER v:100000\nGETSYS w:0 b:0\nTIMER v:0\nGETSYS w:1 b:0\n"
      "LET w:2 v:3\nGETSYS w:2 b:4\nLET w:3 v:4\nGETSYS w:3 b:4\nGETSYS w:4 b:5\n"
      "GETSYS w:5 b:8\nGETSYS w:6 b:10\nGETSYS w:7 b:11\nGETSYS w:8 b:12\nGETSYS w:9 b:16\nGETSYS w:10 b:20\n"
      "LET w:11 v:-9\nGETSYS w:11 b:1\nLET w:12 v:-9\nGETSYS w:12 b:255\n"
      "LET w:13 v:77\nSETSYS w:13 b:19\nSETSYS w:13 b:20"));
  // What 0 reads 0 while the long timer runs and 1 once the timer is set to 0. The 40 is the
  // effect speed and the 42 the count of shown characters, read before SETSYS changes it.
  // Variables 11 and 12 keep their -9, because whats 1 and 255 store nothing.
  const LONG expected[] = {0, 1, 1, 0, 0, 0, 1, 40, 1, 1, 42, -9, -9};
  for (LONG i = 0; i < 13; ++i) EXPECT_EQ(rig.Interp().GetVariables()->Get(i), expected[i]) << "variable " << i;
  EXPECT_EQ(rig.host.shownCharacters, 77u) << "only what 20 sets the count";
  // The save file object is global and TearDown does not touch it, so the two settings are put
  // back here.
  g_systemSaveFile.SetSetting(CSystemSaveFile::effectSpeed, 0);
  g_systemSaveFile.SetSetting(CSystemSaveFile::scriptOption, 0);
}
