/*
 * Checks the opcode table from both sides: number to name, and name to number. The list of
 * undefined numbers is written out by hand, so adding or removing an opcode means changing that
 * list and the total together.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "interpreter/OpcodeTable.h"
#include "interpreter/ScenarioInterpreter.h"

TEST(OpcodeTable, NamesThe170DefinedOpcodesAndNoOther) {
  const std::set<int> undefined = [] {
    std::set<int> s;
    auto add = [&s](int first, int last) {
      for (int op = first; op <= last; ++op) s.insert(op);
    };
    // The ranges include both ends and cover 86 numbers, which leaves 256 - 86 = 170 named ones.
    add(11, 15), add(25, 25), add(29, 31), add(47, 47), add(61, 63), add(77, 79), add(106, 110);
    add(143, 143), add(147, 158), add(168, 172), add(176, 178), add(181, 188), add(192, 213);
    add(216, 217), add(219, 223), add(234, 238), add(246, 246), add(254, 254);
    return s;
  }();
  int named = 0;
  for (int op = 0; op < 256; ++op) {
    const bool isUndefined = undefined.count(op) != 0;
    EXPECT_EQ(GetOpcodeName(op) == nullptr, isUndefined) << op;
    if (GetOpcodeName(op)) ++named;
    if (isUndefined) {
      EXPECT_EQ(CScenarioInterpreter::opcodeTable[op].handler, nullptr) << op;
    }
  }
  EXPECT_EQ(named, 170);
  EXPECT_EQ(GetOpcodeName(-1), nullptr);
  EXPECT_EQ(GetOpcodeName(256), nullptr);
}

TEST(OpcodeTable, FlowOpcodesHaveHandlers) {
  for (int op : {1, 2, 3, 4, 5, 6, 7, 8, 190, 191, 241, 242, 255})
    EXPECT_NE(CScenarioInterpreter::opcodeTable[op].handler, nullptr) << op;
}

TEST(OpcodeTable, NamesAreFoundByName) {
  struct Case {
    const char* name;
    int opcode;
  };
  // The lookup ignores case, as "waittimer" shows. NOP names both 134 and 190, and the search
  // gives 134, so a name does not lead back to each number.
  const Case cases[] = {{"END", 0},       {"GOSUB", 5},      {"MSG", 43},     {"WAITCLICK", 141},
                        {"SEPLAY", 117},  {"SAVELOAD", 239}, {"WAIT", 255},   {"waittimer", 242},
                        {"NOP", 134},     {"SHOTSET", 253},  {"NOSUCH", -1},  {"", -1}};
  for (const Case& c : cases) EXPECT_EQ(FindOpcode(c.name), c.opcode) << c.name;
  EXPECT_STREQ(GetOpcodeName(190), "NOP");
  EXPECT_EQ(FindOpcode(nullptr), -1);
}
