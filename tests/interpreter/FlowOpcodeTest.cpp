// Jumps, subroutines, scenario calls, computed jumps and the timer waits, as
// assembled scenarios run pass by pass. Probes (opcode 11 with a letter)
// record the path taken.
#include <gtest/gtest.h>

#include "support/ScenarioRig.h"

namespace {
// One row of the table behind FlowOpcodeTest. The start script and, where given, the script it
// calls are run to the end; then the probes, the last message and the halted state are compared
// with the row. A null sub adds no second scenario, and calling a scenario that was never added is
// itself one of the cases.
struct FlowCase {
  const char* name;
  const char* start;
  const char* sub;       // the scenario "SUB", when the case needs one
  const char* path;      // the probes in the order they ran
  const char* box;       // the message shown, or "" for none
  bool halts;
};

// Makes GoogleTest print the case's name in a failure rather than the raw bytes of its pointers.
void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }
}  // namespace

class FlowOpcodeTest : public ::testing::TestWithParam<FlowCase> {};

// A run ends with false both at END and at a flow error, so the halted state tells the two apart.
TEST_P(FlowOpcodeTest, RunsThePath) {
  const FlowCase& c = GetParam();
  ScenarioRig rig;
  rig.Add("START", c.start);
  if (c.sub) rig.Add("SUB", c.sub);
  EXPECT_FALSE(rig.Run()) << "the run must end";
  EXPECT_EQ(rig.probes, c.path);
  EXPECT_EQ(rig.LastBoxText(), c.box);
  // The list is checked for being empty before back() is used, because the comparison of the text
  // above does not stop the test when no box was shown.
  if (*c.box && !rig.host.boxes.empty()) {
    EXPECT_EQ(rig.host.boxes.back().type, MB_OK) << "flow errors show no icon";
  }
  EXPECT_EQ(rig.Interp().IsHalted(), c.halts);
}

// A label does not stop the script, so a jump into the middle of a list runs on through the labels
// after it: index 1 of @a @b @c gives "BC", not "B". An index equal to the count, or negative,
// goes on behind the list, hence "NA". GOSUB with a label outside the table must not store a
// return place either, which is why the RETURN after it reports that there is none.
INSTANTIATE_TEST_SUITE_P(
    Flow, FlowOpcodeTest,
    ::testing::Values(
        FlowCase{"goto_lands_on_the_label",
                 "11 \"A\"\nGOTO @b\na: 11 \"X\"\nb: 11 \"B\"\nGOTO @c\n11 \"Y\"\nc: END\n", nullptr, "AB", "", false},
        FlowCase{"goto_backwards", "GOTO @b\na: 11 \"A\"\nEND\nb: 11 \"B\"\nGOTO @a\n", nullptr, "BA", "", false},
        FlowCase{"gosub_and_return",
                 "GOSUB @s\n11 \"C\"\nGOSUB @s\n11 \"D\"\nEND\ns: 11 \"S\"\nGOSUB @t\nRETURN\nt: 11 \"T\"\nRETURN\n",
                 nullptr, "STCSTD", "", false},
        FlowCase{"return_without_gosub", "11 \"A\"\nRETURN\n11 \"B\"\n", nullptr, "A",
                 "No place to return for the sub routine.", true},
        FlowCase{"label_index_outside_the_table_continues", "GOTO w:7\n11 \"A\"\nGOSUB w:9\n11 \"B\"\nRETURN\n",
                 nullptr, "AB", "No place to return for the sub routine.", true},
        FlowCase{"ongoto_picks_by_index",
                 "ONGOTO v:1 b:3 @a @b @c\na: 11 \"A\"\nb: 11 \"B\"\nc: 11 \"C\"\nEND\n", nullptr, "BC", "", false},
        FlowCase{"ongoto_index_from_a_variable_of_zero",
                 "ONGOTO v:$3 b:2 @a @b\n11 \"N\"\na: 11 \"A\"\nb: 11 \"B\"\nEND\n", nullptr, "AB", "", false},
        FlowCase{"ongoto_index_equal_to_count_continues", "ONGOTO v:2 b:2 @a @a\n11 \"N\"\na: 11 \"A\"\nEND\n",
                 nullptr, "NA", "", false},
        FlowCase{"ongoto_negative_index_continues", "ONGOTO v:-1 b:2 @a @a\n11 \"N\"\na: 11 \"A\"\nEND\n",
                 nullptr, "NA", "", false},
        FlowCase{"ongosub_returns_after_the_list",
                 "ONGOSUB v:1 b:2 @x @s\n11 \"R\"\nEND\nx: 11 \"X\"\nEND\ns: 11 \"S\"\nRETURN\n", nullptr, "SR", "",
                 false},
        FlowCase{"callscn_and_retscn_resume_after_the_call", "11 \"A\"\nCALLSCN \"SUB\"\n11 \"C\"\nEND\n",
                 "11 \"S\"\nGOTO @r\n11 \"X\"\nr: RETSCN\n", "ASC", "", false},
        FlowCase{"retscn_at_the_top", "11 \"A\"\nRETSCN\n11 \"B\"\n", nullptr, "A",
                 "Can not go back to this sub-scenario.", true},
        FlowCase{"callscn_of_a_missing_scenario_halts", "CALLSCN \"NOWHERE\"\n11 \"X\"\nEND\n", nullptr, "", "",
                 true},
        FlowCase{"nop_completes", "NOP\n190\n191\n11 \"A\"\nEND\n", nullptr, "A", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// JUMPSCN replaces the whole chain of callers, not just the running scenario. RETSCN in SUB2
// therefore finds nothing to go back to, and the "X" in START is never reached.
TEST(FlowOpcodes, JumpScenarioInsideASubScenarioDropsTheCaller) {
  ScenarioRig rig;
  rig.Add("START", "CALLSCN \"SUB\"\n11 \"X\"\nEND\n");
  rig.Add("SUB", "11 \"S\"\nJUMPSCN \"SUB2\"\n");
  rig.Add("SUB2", "11 \"T\"\nRETSCN\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, "ST");
  EXPECT_EQ(rig.LastBoxText(), "Can not go back to this sub-scenario.");
}

TEST(FlowOpcodes, GosubNestsTo1024AndNoFurther) {
  // Each instruction calls itself, one level deeper per step.
  for (const char* code : {"g: GOSUB @g\n", "g: ONGOSUB v:0 b:1 @g\n"}) {
    ScenarioRig rig;
    rig.Add("START", code);
    CScenarioInterpreter& in = rig.Interp();
    // Stepping by hand needs a poll that reports the interpreter ready first, as no rig.Run does
    // it here.
    ASSERT_TRUE(in.PollWait(0));
    for (int i = 0; i < 1024; ++i) ASSERT_TRUE(in.Step()) << code;
    EXPECT_EQ(in.GetGosubDepth(), 1024) << code;
    EXPECT_FALSE(in.IsHalted()) << code;
    EXPECT_TRUE(rig.host.boxes.empty()) << code;

    // The call number 1025 is refused: the depth stays at 1024 rather than counting the failed
    // call, and once halted the interpreter accepts no further step.
    in.Step();
    EXPECT_TRUE(in.IsHalted()) << code;
    EXPECT_EQ(in.GetGosubDepth(), 1024) << code;
    EXPECT_EQ(rig.LastBoxText(), "Stack over flow.") << code;
    EXPECT_FALSE(in.Step()) << code;
  }
}

TEST(FlowOpcodes, SubScenariosNestSeventeenDeep) {
  // SUB calls itself; variable 0 is never set, so only the stack ends it.
  ScenarioRig rig;
  // The probe stands before the call in SUB, so each level that was entered leaves one "s".
  // START's call enters level 1, and the copy at level 17 prints its letter before its own call,
  // the 18th, fails.
  rig.Add("START", "CALLSCN \"SUB\"\n11 \"X\"\nEND\n");
  rig.Add("SUB", "11 \"s\"\nCALLSCN \"SUB\"\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, std::string(17, 's')) << "17 calls fit, the 18th is refused";
  EXPECT_EQ(rig.Interp().GetSubScenarioDepth(), 17);
  EXPECT_EQ(rig.Interp().GetCallLevel(), 17u);
  EXPECT_TRUE(rig.Interp().IsHalted());
  EXPECT_EQ(rig.LastBoxText(), "Stack over flow.");
}

// Each level prints its letter only after the level below has returned, so the order shows that
// every return resumes the right caller. Level 17 has no call and prints 'a' + 16 = 'q' first;
// START prints its 0 last.
TEST(FlowOpcodes, SeventeenSubScenarioReturnsUnwindInOrder) {
  ScenarioRig rig;
  rig.Add("START", "CALLSCN \"L1\"\n11 \"0\"\nEND\n");
  for (int level = 1; level <= 17; ++level) {
    const std::string name = "L" + std::to_string(level);
    const std::string call = level < 17 ? "CALLSCN \"L" + std::to_string(level + 1) + "\"\n" : "";
    rig.Add(name, call + "11 \"" + std::string(1, static_cast<char>('a' + level - 1)) + "\"\nRETSCN\n");
  }
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, "qponmlkjihgfedcba0");
  EXPECT_TRUE(rig.host.boxes.empty());
}

TEST(FlowOpcodes, TimerWaitEndsExactlyAtItsDeadline) {
  ScenarioRig rig;
  rig.Add("START", "TIMER v:100\nWAITTIMER\n11 \"A\"\nEND\n");
  CScenarioInterpreter& in = rig.Interp();
  CVirtualClock& clock = rig.platform.Clock();
  // Starting away from zero shows that the deadline is counted from the clock at TIMER: a deadline
  // of plain 100 would already have passed at 5000.
  clock.Advance(5000);
  ASSERT_TRUE(in.PollWait(timeGetTime()));
  ASSERT_TRUE(in.Step());  // TIMER at 5000: the deadline is 5100
  ASSERT_TRUE(in.PollWait(timeGetTime()));
  ASSERT_TRUE(in.Step());  // WAITTIMER stays pending
  // 242 is the opcode WAITTIMER leaves pending. It must still be there after the poll at 5099, one
  // millisecond early, and is cleared by the poll at 5100, so the deadline itself already counts
  // as reached.
  EXPECT_EQ(in.GetPendingOpcode(), 242);
  EXPECT_FALSE(in.PollWait(5099));
  EXPECT_EQ(in.GetPendingOpcode(), 242);
  EXPECT_TRUE(in.PollWait(5100));
  EXPECT_EQ(in.GetPendingOpcode(), CScenarioInterpreter::kPendingNone);
}

TEST(FlowOpcodes, TimerRunsOnTheVirtualClock) {
  ScenarioRig rig;
  rig.Add("START", "11 \"A\"\nTIMER v:250\nWAITTIMER\n11 \"B\"\nEND\n");
  const DWORD start = timeGetTime();
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, "AB");
  // TIMER runs on pass 1; the wait ends on pass 251 and END runs on pass 252.
  EXPECT_EQ(timeGetTime() - start, 252u);
}

// No deadline was ever set, so the wait has nothing to hold for and the probe must run.
TEST(FlowOpcodes, WaitTimerWithoutTimerReleasesAtOnce) {
  ScenarioRig rig;
  rig.Add("START", "WAITTIMER\n11 \"A\"\nEND\n");
  EXPECT_FALSE(rig.Run(5));
  EXPECT_EQ(rig.probes, "A");
}

namespace {
// A clock that jumps, for the wrap of the 32-bit millisecond count.
class SetClock : public IClockBackend {
 public:
  DWORD Milliseconds() override { return now; }
  // Sleeping only moves the count on, so no real time passes; the test also writes now directly.
  void Sleep(DWORD ms) override { now += ms; }
  DWORD now = 0;
};
}  // namespace

TEST(FlowOpcodes, TimerDeadlineAcrossTheClockWrap) {
  ScenarioRig rig;
  SetClock clock;
  SetClockBackend(&clock);
  rig.Add("START", "TIMER v:100\nWAITTIMER\nEND\n");
  CScenarioInterpreter& in = rig.Interp();
  // 0xFFFFFFF0 + 100 overflows 32 bits to 0x54. At 0xFFFFFFF8 a plain "now >= deadline" would
  // release at once, whereas the wrapped difference 0x54 - 0xFFFFFFF8 is 92 ms still to go; at
  // 0x60 it is 12 ms past.
  clock.now = 0xFFFFFFF0u;
  ASSERT_TRUE(in.PollWait(clock.now));
  ASSERT_TRUE(in.Step());
  ASSERT_TRUE(in.PollWait(clock.now));
  ASSERT_TRUE(in.Step());
  // The deadline, 0x54, lies past the wrap: the wait holds on both sides of
  // the wrap until then, and a poll that steps over it releases.
  EXPECT_FALSE(in.PollWait(0xFFFFFFF8u));
  EXPECT_FALSE(in.PollWait(0x53u));
  EXPECT_TRUE(in.PollWait(0x60u));
  // The clock is a local declared after the rig and is destroyed before it, so the global backend
  // must point back to the rig's clock by then.
  SetClockBackend(&rig.platform.Clock());
}
