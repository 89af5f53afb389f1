// Operand readers, on code loaded from assembled bytes: the readers start at
// the first code byte.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/api/Random.h"
#include "support/ScenarioRig.h"

namespace {
// Loads `code` (raw bytes written with .bytes or operands of a NOP) as START.
void LoadCode(ScenarioRig& rig, const std::string& text) {
  rig.Add("START", text);
  ASSERT_TRUE(rig.Interp().LoadScenario("START"));
}

// Writes the values in decimal, so 0xAB and 0x34 become ".bytes 171 52". The bytes carry no opcode
// or length, and a test can read them from offset 0.
std::string Bytes(std::initializer_list<int> values) {
  std::string line = ".bytes";
  for (int v : values) line += " " + std::to_string(v);
  return line + "\n";
}
}  // namespace

TEST(ScenarioOperands, FixedSizeReadersAreLittleEndian) {
  ScenarioRig rig;
  LoadCode(rig, Bytes({0xAB, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12}));
  CScenarioInterpreter& in = rig.Interp();
  EXPECT_EQ(in.ReadByte(), 0xAB);
  EXPECT_EQ(in.ReadWord(), 0x1234);
  EXPECT_EQ(in.ReadDword(), 0x12345678u);
  // The counter moves by the size of each operand: 1 + 2 + 4 = 7.
  EXPECT_EQ(in.GetProgramCounter(), 7u);
}

TEST(ScenarioOperands, ValueOperandsSignExtendAndReadVariables) {
  ScenarioRig rig;
  // Raw words: 5; -1 in 30 bits; the most negative 30-bit number; variable 5;
  // variable 4096 (outside the 2048-entry table); random with bound 0.
  LoadCode(rig, "NOP v:5 v:-1 d:0x20000000 v:$5 v:$4096 d:0x40000000\n");
  CScenarioInterpreter& in = rig.Interp();
  in.SetVariable(5, -77);
  in.ReadWord();  // past the NOP's opcode and length
  EXPECT_EQ(in.ReadValue(), 5);
  EXPECT_EQ(in.ReadValue(), -1);
  // Bit 29 is the sign of the 30-bit number, so 0x20000000 is -536870912.
  EXPECT_EQ(in.ReadValue(), -(1 << 29));
  EXPECT_EQ(in.ReadValue(), -77);
  // A variable outside the table reads as 0 and does not fail.
  EXPECT_EQ(in.ReadValue(), 0);
  SeedRandom(99);
  EXPECT_EQ(in.ReadValue(), 0);
  SeedRandom(99);
  const int first = NextRandom();
  SeedRandom(99);
  EXPECT_EQ(NextRandom(), first) << "a bound of 0 must not draw a random number";
}

TEST(ScenarioOperands, RandomValuesFollowTheGeneratorAndKeepTheSign) {
  ScenarioRig rig;
  std::string text = "NOP";
  // The 24 operands take 4 bytes each; with opcode and length that makes 98, which still fits the
  // length byte.
  for (int i = 0; i < 8; ++i) text += " v:?10 v:?-10 v:?$5";  // one-byte length
  LoadCode(rig, text + "\n");
  CScenarioInterpreter& in = rig.Interp();
  in.SetVariable(5, -4);
  in.ReadWord();

  SeedRandom(1234);
  std::vector<int> expected;
  // The draws are recorded first and the generator is seeded again, so operand n must use exactly
  // draw n. An extra or missing draw would shift all later values.
  for (int i = 0; i < 24; ++i) expected.push_back(NextRandom());
  SeedRandom(1234);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(in.ReadValue(), expected[3 * i] % 10);
    // The remainder is taken with the size of the bound and then gets its sign. In C++ a remainder
    // by -10 would keep the sign of the draw instead.
    EXPECT_EQ(in.ReadValue(), -(expected[3 * i + 1] % 10));
    const LONG fromVariable = in.ReadValue();
    // Variable 5 holds -4, so the results run from -3 to 0.
    EXPECT_EQ(fromVariable, -(expected[3 * i + 2] % 4));
    EXPECT_GE(fromVariable, -3);
    EXPECT_LE(fromVariable, 0);
  }
}

TEST(ScenarioOperands, NamesStopAtTheirNulOrAfterThirteenCharacters) {
  ScenarioRig rig;
  LoadCode(rig, "NOP \"ABC\" t\"ABCDEFGHIJKLMN\" b:0\n");
  CScenarioInterpreter& in = rig.Interp();
  in.ReadWord();
  char name[CScenarioInterpreter::kNameOperandSize];
  in.ReadName(name);
  // The NUL is consumed with the name, since the next read starts at the 'A' of the second one.
  EXPECT_STREQ(name, "ABC");
  in.ReadName(name);
  EXPECT_STREQ(name, "ABCDEFGHIJKLM");
  EXPECT_EQ(in.ReadByte(), 'N') << "the byte after 13 characters is left for the next operand";
}

TEST(ScenarioOperands, LinesConsumeOneTerminatorEvenWhenEmpty) {
  ScenarioRig rig;
  LoadCode(rig, "NOP \"\" b:7 t\"ab\\rcd\" b:0 t\"xyz\" b:9\n");
  CScenarioInterpreter& in = rig.Interp();
  in.ReadWord();
  EXPECT_EQ(in.ReadLine(), "");
  EXPECT_EQ(in.ReadByte(), 7);
  // Peeking counts up to the carriage return without moving, so the next read still gets "ab".
  EXPECT_EQ(in.PeekStringLength(), 2u);
  EXPECT_EQ(in.ReadLine(), "ab");
  EXPECT_EQ(in.ReadLine(), "cd");
  // A limit cuts the line; the byte after the counted ones is skipped as its terminator.
  EXPECT_EQ(in.ReadLine(2), "xy");
  EXPECT_EQ(in.ReadByte(), 9);
  const DWORD pc = in.GetProgramCounter();
  EXPECT_EQ(in.ReadLine(0), "");
  // A limit of 0 reads nothing and skips no terminator either.
  EXPECT_EQ(in.GetProgramCounter(), pc);
}

TEST(ScenarioOperands, StringsAreAlwaysTerminated) {
  ScenarioRig rig;
  LoadCode(rig, "NOP t\"abcdef\" b:5 \"hi\" b:6\n");
  CScenarioInterpreter& in = rig.Interp();
  in.ReadWord();
  // The limit of 4 does not include the terminator, so the buffer needs a fifth byte. Filling it
  // with 'x' exposes a missing NUL.
  char buffer[5];
  std::memset(buffer, 'x', sizeof buffer);
  ASSERT_TRUE(in.ReadString(buffer, 4));
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_EQ(in.ReadByte(), 'f') << "one byte after a full buffer is skipped";
  // Takes the 5 that follows the text, so that the next string starts at "hi".
  in.ReadByte();
  ASSERT_TRUE(in.ReadString(buffer, 4));
  EXPECT_STREQ(buffer, "hi");
  EXPECT_EQ(in.ReadByte(), 6);
  EXPECT_FALSE(in.ReadString(nullptr, 4));
}

TEST(ScenarioOperands, ReadsPastTheBufferGiveZeros) {
  ScenarioRig rig;
  LoadCode(rig, Bytes({0, 2}));
  CScenarioInterpreter& in = rig.Interp();
  const DWORD size = in.GetScenario().BufferSize();
  // Runs 8 bytes beyond the whole buffer, slack included, so every read below starts outside it.
  for (DWORD i = 0; i < size + 8; ++i) in.ReadByte();
  EXPECT_EQ(in.ReadDword(), 0u);
  EXPECT_EQ(in.CurrentBytes(), nullptr);
  char name[CScenarioInterpreter::kNameOperandSize];
  in.ReadName(name);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(in.PeekStringLength(), 0u);
}
