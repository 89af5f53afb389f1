// The scenario assembler and the scenario-asm program: the bytes each
// operand form writes, the length forms, labels, the file options, and errors
// that name their line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "interpreter/ScenarioDecipher.h"
#include "interpreter/ScenarioImage.h"
#include "lib/scenario/ScenarioAssembler.h"
#include "support/TempFolder.h"

namespace {
// The code of an assembled source, as the loader sees it.
std::vector<BYTE> Code(const std::string& source, const ScenarioFileOptions& options = {}) {
  std::string error;
  const auto file = AssembleScenario(source, options, error);
  EXPECT_TRUE(file) << error;
  // EXPECT_TRUE lets the function go on, so this return keeps an empty result from being
  // dereferenced below.
  if (!file) return {};
  CScenarioImage image;
  EXPECT_EQ(CScenarioImage::Read(*file, theScenarioDecipher, image), ScenarioLoadResult::kLoaded);
  // The image of an enciphered file reports 16 bytes more code than the instructions take; they
  // are cut off so that enciphered and plain files compare equal.
  return std::vector<BYTE>(image.Code(), image.Code() + image.CodeSize() - (options.encipher ? 16 : 0));
}

// Gives the code offsets of the labels, indexed by label number, as read back from the assembled
// file.
std::vector<DWORD> Labels(const std::string& source) {
  std::string error;
  const auto file = AssembleScenario(source, {}, error);
  EXPECT_TRUE(file) << error;
  CScenarioImage image;
  CScenarioImage::Read(*file, theScenarioDecipher, image);
  std::vector<DWORD> offsets;
  for (DWORD i = 0, offset = 0; i < image.LabelCount() && image.GetLabel(i, offset); ++i) offsets.push_back(offset);
  return offsets;
}

// Expects the source to be refused and gives back the message; a source that assembles is itself a
// failure.
std::string Error(const std::string& source) {
  std::string error;
  EXPECT_FALSE(AssembleScenario(source, {}, error)) << source;
  return error;
}
}  // namespace

// An instruction is its opcode, a length that counts the opcode and itself, then the operands, low
// byte first: goto w:0x1234 gives 4, 4, 0x34, 0x12. A plain string gets a closing zero and a t
// string none, so an escaped zero at the end of a plain string shows as two zeros. A semicolon
// inside quotes is text, and .bytes writes its values without opcode or length.
TEST(ScenarioAssembler, OperandFormsWriteTheirBytes) {
  struct Case {
    const char* source;
    std::vector<BYTE> code;
  };
  // A v: operand takes four bytes: the low 30 bits hold the number in two's complement, $ sets bit
  // 31 and ? sets bit 30. So -1 is 0x3FFFFFFF, $5 is 0x80000005, ?-10 is 0x7FFFFFF6 and ?$7 is
  // 0xC0000007.
  const Case cases[] = {
      {"END", {0, 2}},
      {"goto w:0x1234", {4, 4, 0x34, 0x12}},
      {"200 b:255 b:-1 w:-2 d:0x01020304", {200, 10, 255, 255, 0xFE, 0xFF, 4, 3, 2, 1}},
      {"TIMER v:-1", {241, 6, 0xFF, 0xFF, 0xFF, 0x3F}},
      {"TIMER v:$5", {241, 6, 5, 0, 0, 0x80}},
      {"TIMER v:?10", {241, 6, 10, 0, 0, 0x40}},
      {"TIMER v:?-10", {241, 6, 0xF6, 0xFF, 0xFF, 0x7F}},
      {"TIMER v:?$7", {241, 6, 7, 0, 0, 0xC0}},
      {"JUMPSCN \"AB\"  ; comment \"not a string\"", {1, 5, 'A', 'B', 0}},
      {"11 t\"a;b\" \"\\x01\\r\\n\\t\\\\\\\"\\0\"", {11, 13, 'a', ';', 'b', 1, 13, 10, 9, '\\', '"', 0, 0}},
      {".bytes 1 0x80 -1", {1, 0x80, 0xFF}},
  };
  for (const Case& c : cases) EXPECT_EQ(Code(c.source), c.code) << c.source;
}

TEST(ScenarioAssembler, LengthTakesTwoBytesOnlyWhenOneDoesNotFit) {
  // 125 operand bytes make a length of 127; 126 need the two-byte form (129).
  const std::vector<BYTE> shortForm = Code("11 t\"" + std::string(125, 'x') + "\"");
  ASSERT_EQ(shortForm.size(), 127u);
  EXPECT_EQ(shortForm[1], 127);
  const std::vector<BYTE> longForm = Code("11 t\"" + std::string(126, 'x') + "\"");
  ASSERT_EQ(longForm.size(), 129u);
  // In the two-byte form the top bit of the first byte is set and the other 15 bits hold the
  // length, high byte first: 0x80, 0x81 is 129.
  EXPECT_EQ(longForm[1], 0x80);
  EXPECT_EQ(longForm[2], 129);
  // 32764 text bytes, the opcode and two length bytes make 32767, the most that 15 bits hold; one
  // more byte is refused.
  const std::vector<BYTE> biggest = Code("11 t\"" + std::string(32764, 'x') + "\"");
  EXPECT_EQ(biggest.size(), 32767u);
  EXPECT_EQ(Error("11 t\"" + std::string(32765, 'x') + "\""), "1: instruction longer than 32767 bytes");
}

TEST(ScenarioAssembler, LabelsAreNumberedAtFirstMentionAndPointAtTheirCode) {
  const std::string source =
      "start: GOTO @later\n"
      "GOSUB @start\n"
      "later:\n"
      "  END\n";
  // The GOTO and the GOSUB take four bytes each, which puts the second label at offset 8.
  EXPECT_EQ(Labels(source), (std::vector<DWORD>{0, 8}));
  // Jumps carry the label's number, not its offset: start is 0 because it is defined first, later
  // is 1 from its mention in the GOTO.
  EXPECT_EQ(Code(source), (std::vector<BYTE>{4, 4, 1, 0, 5, 4, 0, 0, 0, 2}));
}

TEST(ScenarioAssembler, EveryModeAndTheCipherGiveTheSameCode) {
  const std::string source = "a: TIMER v:1000\nWAITTIMER\nGOTO @a\n";
  const std::vector<BYTE> expected = Code(source);
  // Reading the image back undoes mode, key and cipher, so each combination must give the code of
  // the default options.
  for (ScenarioMode mode : {kScenarioModeComplement, kScenarioModeRotation, kScenarioModeXor})
    for (bool encipher : {false, true}) EXPECT_EQ(Code(source, {mode, 0x9E, encipher}), expected) << mode;
}

TEST(ScenarioAssembler, ErrorsNameTheLine) {
  struct Case {
    const char* source;
    const char* error;
  };
  // A v: number has 30 bits with its sign, so 536870912, which is 2 to the 29th, is the first too
  // large. Blank lines count in the numbering. A missing label is reported at the line that
  // mentions it, a repeated one at its second definition.
  const Case cases[] = {
      {"END\nFOO b:1", "2: unknown opcode 'FOO'"},
      {"GOTO 5", "1: operand '5' has no type (b: w: d: v: @ \")"},
      {"11 b:256", "1: byte out of range: 256"},
      {"11 w:65536", "1: word out of range: 65536"},
      {"TIMER v:536870912", "1: value out of range: 536870912"},
      {"TIMER v:$-1", "1: variable index out of range: -1"},
      {"11 b:12x", "1: bad number '12x'"},
      {"11 q:1", "1: unknown operand type 'q:'"},
      {"11 \"abc", "1: unterminated string"},
      {"11 \"\\q\"", "1: unknown escape \\q"},
      {"a:\na:", "2: label 'a' defined twice"},
      {"END\n\nGOTO @nowhere\n", "3: label 'nowhere' is never defined"},
      {"256", "1: opcode out of range: 256"},
  };
  for (const Case& c : cases) EXPECT_EQ(Error(c.source), c.error) << c.source;
}

TEST(ScenarioAsmProgram, WritesTheFileWithTheChosenModeKeyAndCipher) {
  TempFolder folder;
  const std::string in = folder.str() + "/start.txt";
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // program starts. One line ends in CR LF and must read like the others.
  std::ofstream(in) << "; the whole game\nloop: TIMER v:5\r\nWAITTIMER\nGOTO @loop\n";
  const std::string out = folder.str() + "/START";
  const std::string asmProgram = std::string(SL_BIN_DIR) + "/scenario-asm";

  const std::string command = asmProgram + " " + in + " " + out + " --mode xor --key 0x21 --encipher";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream written(out, std::ios::binary);
  const std::vector<BYTE> file((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(CScenarioDecipher::HasEndMarker(file.data(), static_cast<DWORD>(file.size())));
  // Deciphering works in place, so it gets a copy; the file must stay enciphered for the image
  // reader below.
  std::vector<BYTE> plain = file;
  theScenarioDecipher.Decipher(nullptr, plain.data(), static_cast<DWORD>(plain.size()));
  // The mode is stored high byte first at offset 4, and the key follows at offset 6.
  EXPECT_EQ(plain[4] << 8 | plain[5], kScenarioModeXor);
  EXPECT_EQ(plain[6], 0x21);
  CScenarioImage image;
  ASSERT_EQ(CScenarioImage::Read(file, theScenarioDecipher, image), ScenarioLoadResult::kLoaded);
  EXPECT_EQ(image.Code()[0], 241);

  // No line defines x, so the assembly fails and the program must report it through its exit
  // status.
  std::ofstream(in) << "END\nGOTO @x\n";
  EXPECT_NE(std::system((asmProgram + " " + in + " " + out + " 2>/dev/null").c_str()), 0);
  EXPECT_NE(std::system((asmProgram + " " + in + " " + out + " --mode other 2>/dev/null").c_str()), 0);
  EXPECT_NE(std::system((asmProgram + " " + in + " " + out + " --key 300 2>/dev/null").c_str()), 0);
}
