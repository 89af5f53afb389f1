// docs/scenario-source.md: its opcode table is the one the program prints, and
// every listed operand signature assembles.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "interpreter/OpcodeTable.h"
#include "lib/scenario/OpcodeReference.h"
#include "lib/scenario/ScenarioAssembler.h"

namespace {
// A document that cannot be opened reads as an empty string, so the searches for markers in the
// tests are what fail.
std::string ReadDoc() {
  std::ifstream in(std::string(SL_SOURCE_DIR) + "/docs/scenario-source.md");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(OpcodeReference, DocHoldsTheGeneratedTable) {
  const std::string doc = ReadDoc();
  const std::string begin = "<!-- opcode table: begin -->\n", end = "<!-- opcode table: end -->";
  const auto from = doc.find(begin), to = doc.find(end);
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  // The text between the markers is compared byte for byte, line breaks included; the markers
  // themselves are left out.
  EXPECT_EQ(doc.substr(from + begin.size(), to - from - begin.size()), OpcodeReferenceTable())
      << "regenerate the table with scenario-asm --opcode-table";
}

TEST(OpcodeReference, EveryListedSignatureAssembles) {
  for (int op = 0; op < 256; ++op) {
    const char* name = GetOpcodeName(op);
    const char* operands = name ? OpcodeOperands(name) : nullptr;
    // Opcodes without a name or an operand signature are passed over.
    if (!operands) continue;
    std::istringstream kinds(operands);
    // The line defines the label itself, so that an @ operand has something to refer to. A numeric
    // kind gets the value 1: w: becomes w:1.
    std::string line = std::string("here: ") + name, kind;
    while (kinds >> kind)
      line += kind == "text" ? " \"a\"" : kind == "bytes" ? " t\"a\"" : kind == "@" ? " @here" : " " + kind + "1";
    std::string error;
    EXPECT_TRUE(AssembleScenario(line + "\n", {}, error)) << line << ": " << error;
  }
}
TEST(OpcodeReference, TheDocsSmallSceneAssembles) {
  const std::string doc = ReadDoc();
  // If the heading is gone, the inner find gives npos, the outer one then finds nothing either,
  // and the assertion stops the test.
  const auto from = doc.find("```\n", doc.find("## A small scene"));
  ASSERT_NE(from, std::string::npos);
  const auto to = doc.find("```", from + 4);
  std::string error;
  EXPECT_TRUE(AssembleScenario(doc.substr(from + 4, to - from - 4), {}, error)) << error;
}
}  // namespace
