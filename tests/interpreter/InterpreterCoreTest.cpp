// The wait protocol, the fetch and dispatch of one instruction, the checks
// against malformed code, loading, and the mode accessors.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/api/Trace.h"
#include "support/ScenarioRig.h"

namespace {
const char* const kCannotExecute = "Can not execute this scenario.";
}

TEST(InterpreterCore, FirstPollLoadsStartAndTheFirstInstructionRunsOnThatPass) {
  ScenarioRig rig;
  rig.Add("START", "11 \"A\"\nEND\n");
  CScenarioInterpreter& in = rig.Interp();
  EXPECT_EQ(in.GetPendingOpcode(), CScenarioInterpreter::kPendingStart);
  // True tells the caller that Step may fetch. The poll only loads the scenario; the first
  // instruction runs in the Step that follows.
  ASSERT_TRUE(in.PollWait(0));
  EXPECT_EQ(in.GetPendingOpcode(), CScenarioInterpreter::kPendingNone);
  EXPECT_STREQ(in.GetScenarioName(), "START");
  EXPECT_EQ(rig.host.gamesLoaded, 1);
  EXPECT_EQ(rig.host.typingStops, 1);
  EXPECT_TRUE(in.Step());
  EXPECT_FALSE(in.Step()) << "END ends the game";
  EXPECT_TRUE(in.HasEnded());
  EXPECT_EQ(in.GetPendingOpcode(), 0) << "END leaves the pending opcode at 0";
  // After the end the poll stays false, so a loop that waits for it fetches nothing more.
  EXPECT_FALSE(in.PollWait(1));
}

TEST(InterpreterCore, UndefinedOpcodesCompleteAndAreSkippedByTheirLength) {
  ScenarioRig rig;
  // The middle probe is 300 bytes long: a two-byte length, 296 letters and a NUL.
  rig.Add("START", "11 \"A\"\n200 b:1 b:2 b:3\n11 t\"" + std::string(296, 'z') + "\" b:0\n11 \"B\"\nEND\n");
  // The long probe has 1 opcode byte, 2 length bytes, 296 letters and the NUL, 300 in all. It can
  // only be passed with the two-byte length, and a wrong skip would lose "B".
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, std::string("A") + std::string(296, 'z') + "B");
  EXPECT_TRUE(rig.host.boxes.empty());
}

TEST(InterpreterCore, BothLengthFormsCountFromTheOpcode) {
  ScenarioRig rig;
  // 200 with a two-byte length of 5 (0x80 0x05) and two operand bytes, then
  // a one-byte length of 5; a length of 256 (0x81 0x00) skips 253 more bytes.
  std::string text = ".bytes 200 0x80 5 1 2\n.bytes 200 5 1 2 3\n.bytes 200 0x81 0";
  // The length includes the opcode and both length bytes, so 256 - 3 = 253 bytes remain. If the
  // skip missed by one, the next fetch would start inside these bytes or inside the probe.
  for (int i = 0; i < 253; ++i) text += " 9";
  rig.Add("START", text + "\n11 \"C\"\nEND\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, "C");
  EXPECT_TRUE(rig.host.boxes.empty());
}

TEST(InterpreterCore, MalformedCodeHaltsWithTheMessage) {
  struct Case {
    const char* what;
    const char* code;
  };
  // A length counts from the opcode, so it is at least 2 in the one-byte form and 3 in the
  // two-byte form. "200 9 1 2" claims 9 bytes where 4 exist, and 0x80 0x40 claims 64. In the lone
  // opcode case "11 2" is a whole instruction, and the 200 behind it has no length byte.
  const Case cases[] = {
      {"zero length", ".bytes 200 0 1 2\n"},
      {"length below the one-byte header", ".bytes 200 1 1 2\n"},
      {"length below the two-byte header", ".bytes 200 0x80 2 1 2\n"},
      {"length past the code", ".bytes 200 9 1 2\n"},
      {"two-byte length past the code", ".bytes 200 0x80 0x40 1 2\n"},
      {"header cut by the end of the code", ".bytes 200 0x80\n"},
      {"lone opcode byte", ".bytes 11 2 200\n"},
      {"running off the end", "11 \"A\"\n"},
  };
  for (const Case& c : cases) {
    ScenarioRig rig;
    rig.Add("START", c.code);
    EXPECT_FALSE(rig.Run()) << c.what;
    EXPECT_TRUE(rig.Interp().IsHalted()) << c.what;
    // Exactly one box: the halt reports once and is not repeated by later passes.
    ASSERT_EQ(rig.host.boxes.size(), 1u) << c.what;
    EXPECT_EQ(rig.host.boxes[0].text, kCannotExecute) << c.what;
    EXPECT_EQ(rig.host.boxes[0].type, MB_ICONSTOP) << c.what;
    EXPECT_FALSE(rig.Interp().Step()) << c.what << ": a halted interpreter never steps again";
  }
}

TEST(InterpreterCore, ShortSystemOptionEndsTheGame) {
  ScenarioRig rig;
  // SYSOPT with too few operands shows the same message as malformed code, but the game counts as
  // ended, and the probe behind it never runs.
  rig.Add("START", "SYSOPT b:1 b:2\n11 \"A\"\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_TRUE(rig.Interp().HasEnded());
  EXPECT_EQ(rig.LastBoxText(), kCannotExecute);
  EXPECT_EQ(rig.probes, "");
}

TEST(InterpreterCore, LoadFailuresHalt) {
  struct Case {
    const char* what;
    std::vector<BYTE> file;
    const char* box;  // null: no message
  };
  // The code {0, 2} is one whole instruction, opcode 0 with a length of 2, so only the changed
  // header bytes can make these loads fail. Byte 0 belongs to the code start and byte 5 to the
  // mode.
  std::vector<BYTE> badStart = CScenarioBuilder::WriteFile({}, std::vector<BYTE>{0, 2}, {});
  badStart[0] = 0xFF;
  std::vector<BYTE> badMode = CScenarioBuilder::WriteFile({}, std::vector<BYTE>{0, 2}, {});
  badMode[5] ^= 0x01;
  const Case cases[] = {
      {"short file", std::vector<BYTE>(9, 0), nullptr},
      {"code start past the end", badStart, kCannotExecute},
      {"unknown mode", badMode, nullptr},
      {"debug build", CScenarioBuilder::WriteFile({}, std::vector<BYTE>{0, 2}, {kScenarioModeDebug, 0, false}),
       "Debug mode scenarios can't be executed."},
  };
  for (const Case& c : cases) {
    ScenarioRig rig;
    rig.AddFile("START", c.file);
    // The poll returns true even when the load fails. The failure shows in IsHalted() and in the
    // Step that refuses to run.
    EXPECT_TRUE(rig.Interp().PollWait(0)) << c.what;
    EXPECT_TRUE(rig.Interp().IsHalted()) << c.what;
    EXPECT_FALSE(rig.Interp().Step()) << c.what;
    if (c.box) {
      EXPECT_EQ(rig.LastBoxText(), c.box) << c.what;
    } else {
      EXPECT_TRUE(rig.host.boxes.empty()) << c.what;
    }
  }

  // A START that does not exist behaves in the same way: the poll passes and Step refuses.
  ScenarioRig missing;
  EXPECT_TRUE(missing.Interp().PollWait(0));
  EXPECT_FALSE(missing.Interp().Step());
}

TEST(InterpreterCore, EncipheredScenarioRuns) {
  ScenarioRig rig;
  // The jump makes the test depend on a deciphered operand as well as on deciphered opcodes: "X"
  // is left out only if the target comes out right.
  rig.Add("START", "11 \"A\"\nGOTO @end\n11 \"X\"\nend: 11 \"B\"\nEND\n", {kScenarioModeXor, 0x6D, true});
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, "AB");
  EXPECT_TRUE(rig.host.boxes.empty());
}

TEST(InterpreterCore, NoArchiveMeansNoInterpreter) {
  ScenarioRig rig;  // for the platform and the language table
  // A host of its own, so the box shown by the constructor below is not mixed with those of the
  // rig's interpreter.
  CFakeScenarioHost host;
  auto source = std::make_unique<CMemoryScenarioSource>();
  source->hasArchive = false;
  CScenarioInterpreter in(host, std::move(source), "ISF", "START");
  // The missing archive is found in the constructor, before any poll, and leaves the interpreter
  // both not ready and halted.
  EXPECT_FALSE(in.IsReady());
  EXPECT_TRUE(in.IsHalted());
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Can\x92t use the connected file ISF.");  // code page 1252
  EXPECT_FALSE(in.Step());
}

TEST(InterpreterCore, NoStepWhileTheLogOrAScreenIsOpenOrTheWindowsSlide) {
  ScenarioRig rig;
  rig.Add("START", "11 \"A\"\nEND\n");
  CScenarioInterpreter& in = rig.Interp();
  ASSERT_TRUE(in.PollWait(0));
  // Step returns true while it is held as well as after running an instruction, so only the
  // program counter shows whether anything ran. Each hold is lifted before the next one is set, so
  // each is tested alone.
  const DWORD pc = in.GetProgramCounter();

  rig.host.logOpen = true;
  EXPECT_TRUE(in.Step());
  rig.host.logOpen = false;
  in.SetRunning(0);
  EXPECT_TRUE(in.Step());
  in.SetRunning(1);
  rig.host.screenOpen = true;
  EXPECT_TRUE(in.Step());
  EXPECT_FALSE(in.PollWait(1)) << "an open screen holds every wait";
  EXPECT_EQ(in.GetProgramCounter(), pc);
  rig.host.screenOpen = false;
  EXPECT_TRUE(in.Step());
  EXPECT_NE(in.GetProgramCounter(), pc);
}

TEST(InterpreterCore, PendingInstructionHoldsUntilCompleted) {
  ScenarioRig rig;
  rig.Add("START", "WAIT\n11 \"A\"\nEND\n");
  // WAIT stays pending until someone completes it, so the run reaches its limit with the game
  // still going.
  EXPECT_TRUE(rig.Run(50));
  EXPECT_EQ(rig.Interp().GetPendingOpcode(), 255);
  EXPECT_FALSE(rig.Interp().PollWait(timeGetTime())) << "a pending opcode above 242 keeps the poll false";
  // With an instruction pending, Step reports that the game goes on but fetches nothing, so the
  // probe stays empty.
  EXPECT_TRUE(rig.Interp().Step());
  EXPECT_EQ(rig.probes, "");
  rig.Interp().CompleteInstruction();
  EXPECT_FALSE(rig.Run(50));
  EXPECT_EQ(rig.probes, "A");
}

TEST(InterpreterCore, HandlerThatLoadsAScenarioStartsAtItsFirstInstruction) {
  ScenarioRig rig;
  // If the length of JUMPSCN were added to the program counter after the load, NEXT would start
  // behind its first instruction and "B" would be missing.
  rig.Add("START", "11 \"A\"\nJUMPSCN \"NEXT\"\n11 \"X\"\n");
  rig.Add("NEXT", "11 \"B\"\nEND\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, "AB");
  EXPECT_STREQ(rig.Interp().GetScenarioName(), "NEXT");
}

TEST(InterpreterCore, ScenarioNamesKeepTwelveCharacters) {
  ScenarioRig rig;
  // The sub-scenario's return reloads its caller by the name it kept.
  rig.Add("START", "JUMPSCN \"ABCDEFGHIJKL\"\n");
  rig.Add("ABCDEFGHIJKL", "CALLSCN \"SUB\"\n11 \"C\"\nEND\n");
  rig.Add("SUB", "11 \"S\"\nRETSCN\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, "SC");
  EXPECT_TRUE(rig.host.boxes.empty());
}

TEST(InterpreterCore, DeferredCallEntersTheSubScenarioInsteadOfFetching) {
  ScenarioRig rig;
  rig.Add("START", "11 \"A\"\n11 \"B\"\nEND\n");
  rig.Add("SUB", "11 \"S\"\nRETSCN\n");
  CScenarioInterpreter& in = rig.Interp();
  ASSERT_TRUE(in.PollWait(0));
  ASSERT_TRUE(in.Step());
  // The call is only noted here. The next Step enters SUB in place of fetching "B", so the return
  // leads to "B" and no instruction is lost.
  in.DeferSubScenarioCall("SUB");
  ASSERT_TRUE(in.Step());
  EXPECT_STREQ(in.GetScenarioName(), "SUB");
  EXPECT_EQ(in.GetCallLevel(), 1u);
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, "SB");
}

TEST(InterpreterCore, RestartResetsTheStacksStopsWaitedSoundsAndLoads) {
  ScenarioRig rig;
  rig.Add("START", "CALLSCN \"SUB\"\n");
  rig.Add("SUB", "GOSUB @s\ns: WAIT\n");
  rig.Add("TITLE", "11 \"T\"\nEND\n");
  CScenarioInterpreter& in = rig.Interp();
  // Ten passes take the script through CALLSCN and GOSUB to the WAIT, so there is a sub-scenario
  // level, a gosub level and a pending instruction to reset.
  rig.Run(10);
  ASSERT_EQ(in.GetPendingOpcode(), 255);
  ASSERT_EQ(in.GetGosubDepth(), 1);
  // Slot 32 carries the voice and slot 7 the waited sound effect. Both must be in use here, or
  // Restart would have nothing to stop.
  in.SetVoiceState(2);
  in.SetSoundSlotState(32, 1);
  in.SetWaitedSeSlot(7);
  in.SetSoundSlotState(7, 3);

  EXPECT_TRUE(in.Restart("TITLE"));
  // Restart loads the scenario itself, so the interpreter is ready at once and does not return to
  // the pending start state.
  EXPECT_EQ(in.GetPendingOpcode(), CScenarioInterpreter::kPendingNone);
  EXPECT_EQ(in.GetGosubDepth(), 0);
  EXPECT_EQ(in.GetSubScenarioDepth(), 0);
  EXPECT_EQ(in.GetCallLevel(), 0u);
  EXPECT_EQ(in.GetVoiceState(), 0);
  EXPECT_EQ(in.GetSoundSlotState(32), 0);
  EXPECT_EQ(in.GetWaitedSeSlot(), -1);
  EXPECT_EQ(in.GetSoundSlotState(7), 0);
  // The order counts: the voice slot is stopped first, with true, and then the waited effect's
  // slot, with false.
  const std::vector<std::pair<int, bool>> stopped = {{32, true}, {7, false}};
  EXPECT_EQ(rig.host.stoppedSlots, stopped);
  EXPECT_EQ(rig.host.cursorClears, 1);
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, "T");
}

TEST(InterpreterCore, SoundSlotStatesOutsideTheSlotsReadZero) {
  ScenarioRig rig;
  CScenarioInterpreter& in = rig.Interp();
  // Slot 40 is the last one. Writes to 41 and -1 are dropped and read back as 0; -1 is also what
  // GetWaitedSeSlot gives when no slot is waited for.
  in.SetSoundSlotState(40, 4);
  in.SetSoundSlotState(41, 4);
  in.SetSoundSlotState(-1, 4);
  EXPECT_EQ(in.GetSoundSlotState(40), 4);
  EXPECT_EQ(in.GetSoundSlotState(41), 0);
  EXPECT_EQ(in.GetSoundSlotState(-1), 0);
}

TEST(InterpreterCore, SkipModesExcludeEachOther) {
  ScenarioRig rig;
  CScenarioInterpreter& in = rig.Interp();

  // The read state holds two bits: 1 for a message already read and 2 for read-skip switched on.
  // Turning skip mode on takes 3 to 1, so the message stays marked as read.
  in.SetReadState(3);
  EXPECT_TRUE(in.IsReadSkipActive(true));
  in.SetSkipMode(1);
  EXPECT_EQ(in.GetReadState(), 1) << "skip mode on clears read-skip";
  EXPECT_TRUE(in.IsSkipping(true));
  in.SetReadState(2);
  EXPECT_FALSE(in.IsSkipping(true)) << "read-skip on turns skip mode off";

  in.SetCtrlSkip(1);
  EXPECT_EQ(in.GetReadState(), 0);
  // With true, IsSkipping counts skip mode alone; with false it also counts Ctrl skip.
  EXPECT_FALSE(in.IsSkipping(true));
  EXPECT_TRUE(in.IsSkipping(false));
  in.SetSkipMode(1);
  in.SetCtrlSkip(0);
  EXPECT_FALSE(in.IsSkipping(false)) << "Ctrl skip off turns skip mode off";

  // Bit 1 alone does not skip; read-skip must be on as well, or Shift mode in its place.
  in.SetReadState(1);
  EXPECT_FALSE(in.IsReadSkipActive(false));
  in.SetShiftMode(1);
  EXPECT_EQ(rig.host.stoppedSlots, (std::vector<std::pair<int, bool>>{{32, false}}));
  EXPECT_TRUE(in.IsReadSkipActive(false));
  // With true, Shift mode is left out of the answer, so only read-skip itself would count.
  EXPECT_FALSE(in.IsReadSkipActive(true));
  EXPECT_EQ(in.GetReadState(), 3) << "Shift mode reports read-skip on";
  in.SetShiftMode(1);
  EXPECT_EQ(rig.host.stoppedSlots.size(), 1u) << "no change, no second stop";
  in.SetMessageRead(true);
  // Leaving Shift mode clears bit 2 and keeps bit 1, which SetMessageRead has just set, so the
  // state reads 1.
  in.SetShiftMode(0);
  EXPECT_EQ(in.GetReadState(), 1) << "Shift mode off clears read-skip";

  in.SetSkipMode(1);
  in.SetReadState(3);
  // Read-skip has just turned skip mode off, so it is switched on again for the click test.
  in.SetSkipMode(1);
  // The host decides whether a click ends skipping; while it says no, StopSkipOnClick changes
  // nothing.
  rig.host.clickEndsSkip = false;
  in.StopSkipOnClick();
  EXPECT_TRUE(in.IsSkipping(true));
  rig.host.clickEndsSkip = true;
  in.StopSkipOnClick();
  EXPECT_FALSE(in.IsSkipping(true));
}

TEST(InterpreterCore, TraceNamesEachInstruction) {
  ScenarioRig rig;
  rig.Add("START", "11 \"A\"\nGOTO @e\ne: END\n");
  std::FILE* trace = std::tmpfile();
  ASSERT_NE(trace, nullptr);
  SetTraceOutput(trace);
  EXPECT_FALSE(rig.Run());
  // The trace output is global, so it is detached before the file is closed; otherwise a later
  // trace line would go to a closed file.
  SetTraceOutput(nullptr);
  std::rewind(trace);
  char text[256] = {};
  // One byte is left unread so that the zeroed buffer still ends in a NUL.
  const std::size_t n = std::fread(text, 1, sizeof text - 1, trace);
  std::fclose(trace);
  // Each line gives the time, the scenario, the offset in the code and the opcode's name, or its
  // number where it has none, as for 11. The first probe takes 4 bytes (opcode, length, "A", NUL),
  // so GOTO stands at 4.
  EXPECT_EQ(std::string(text, n), "0 step START 0 opcode 11\n1 step START 4 GOTO\n2 step START 8 END\n");
}
