// The variable opcodes run as assembled scenarios: the expression of CALC,
// the comparison chain of IF, the fill with a random operand and the
// wrap-around of the 32-bit arithmetic.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/api/Random.h"
#include "support/ScenarioRig.h"

namespace {

// Sets variable 1 to the most negative number.
constexpr const char* kMostNegativeInVariable1 = "CALC w:1 b:0 v:-536870912 b:2 v:4 b:5\n";

// `terms` is a list of operator and value pairs closed by a terminator: operator 0 adds, 1
// subtracts, 2 multiplies, 3 divides, 4 takes the remainder, and 5 ends the expression.
struct CalcCase {
  const char* name;
  const char* setup;  // instructions before the CALC
  const char* terms;  // the CALC's operands after the variable index
  LONG expected;
};

void PrintTo(const CalcCase& c, std::ostream* os) { *os << c.name; }

class CalcTest : public ::testing::TestWithParam<CalcCase> {};

}  // namespace

TEST_P(CalcTest, Evaluates) {
  const CalcCase& c = GetParam();
  ScenarioRig rig;
  // Variable 0 starts at 99, a result no case expects, so a CALC that stores nothing is noticed
  // even where the answer is 0. The probe behind it shows that the whole operand list was consumed
  // and the next instruction was found.
  rig.Add("START", std::string("LET w:0 v:99\n") + c.setup + "CALC w:0 " + c.terms + "\n11 \"A\"\nEND\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.Interp().GetVariables()->Get(0), c.expected);
  EXPECT_EQ(rig.probes, "A") << "the instruction after the expression runs";
  EXPECT_FALSE(rig.Interp().IsHalted());
}

// Products are worked out before sums, so 2 + 3 * 4 gives 14. Dividing by zero makes that product
// 0 and the sum goes on: 7 / 0 + 1 gives 1. An operator above 5 ends the list like 5 does. INT_MIN
// / -1 has no 32-bit result and is undefined in C++, so it needs its own handling and stays
// INT_MIN. Sums and products wrap: 536870911 * 4 + 4 is 2147483648, which becomes INT_MIN.
INSTANTIATE_TEST_SUITE_P(
    Expressions, CalcTest,
    ::testing::Values(
        CalcCase{"products_bind_tighter", "", "b:0 v:2 b:0 v:3 b:2 v:4 b:5", 14},
        CalcCase{"products_left_to_right", "", "b:0 v:20 b:3 v:3 b:2 v:3 b:5", 18},
        CalcCase{"subtracted_product", "", "b:0 v:10 b:1 v:2 b:2 v:3 b:5", 4},
        CalcCase{"division_by_zero_closes_to_zero", "", "b:0 v:7 b:3 v:0 b:0 v:1 b:5", 1},
        CalcCase{"division_by_zero_at_the_end", "", "b:0 v:7 b:3 v:0 b:5", 0},
        CalcCase{"remainder_by_zero", "", "b:0 v:7 b:4 v:0 b:1 v:2 b:5", -2},
        CalcCase{"no_terms", "", "b:5", 0},
        CalcCase{"terminator_above_five", "", "b:0 v:6 b:3 v:4 b:16", 1},
        CalcCase{"first_term_multiplies_nothing", "", "b:2 v:5 b:0 v:3 b:5", 3},
        CalcCase{"division_truncates_toward_zero", "", "b:0 v:-7 b:3 v:2 b:5", -3},
        CalcCase{"remainder_keeps_the_dividends_sign", "", "b:0 v:-7 b:4 v:2 b:5", -1},
        CalcCase{"remainder_of_a_negative_divisor", "", "b:0 v:7 b:4 v:-2 b:5", 1},
        CalcCase{"variables_as_terms", "LET w:3 v:6\nLET w:4 v:7\n", "b:0 v:$3 b:2 v:$4 b:1 v:$3 b:5", 36},
        CalcCase{"most_negative_number", "", "b:0 v:-536870912 b:2 v:4 b:5", INT_MIN},
        CalcCase{"most_negative_divided_by_minus_one", kMostNegativeInVariable1, "b:0 v:$1 b:3 v:-1 b:5", INT_MIN},
        CalcCase{"most_negative_divided_by_minus_one_closing", kMostNegativeInVariable1,
                 "b:0 v:$1 b:3 v:-1 b:0 v:0 b:5", INT_MIN},
        CalcCase{"most_negative_remainder_of_minus_one", kMostNegativeInVariable1, "b:0 v:$1 b:4 v:-1 b:5", 0},
        CalcCase{"most_negative_negated", kMostNegativeInVariable1, "b:1 v:$1 b:5", INT_MIN},
        CalcCase{"multiplication_wraps", "", "b:0 v:65536 b:2 v:65536 b:5", 0},
        CalcCase{"addition_wraps", "", "b:0 v:536870911 b:2 v:4 b:0 v:4 b:5", INT_MIN},
        CalcCase{"missing_terminator_ends_with_the_instruction", "", "b:0 v:2 b:0 v:3", 5}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// A chain is made of comparisons, each followed by a connector: 0 jumps to the label after it, 1
// assigns a value to a variable, and 2, 7 and 9 here lead on to another comparison.
struct IfCase {
  const char* name;
  const char* chain;
  const char* path;  // Y: jumped to the label; N: went on with the next instruction
  LONG variable5;    // variable 5 afterwards (0 at start)
};

void PrintTo(const IfCase& c, std::ostream* os) { *os << c.name; }

class IfTest : public ::testing::TestWithParam<IfCase> {};

}  // namespace

TEST_P(IfTest, FollowsTheChain) {
  const IfCase& c = GetParam();
  ScenarioRig rig;
  // Variable 0 holds -1, which is below 1 only when compared as signed. The END before the label
  // keeps the two paths apart, so exactly one letter is probed.
  rig.Add("START", std::string("LET w:0 v:-1\nIF ") + c.chain + "\n11 \"N\"\nEND\nyes: 11 \"Y\"\nEND\n");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.probes, c.path);
  EXPECT_EQ(rig.Interp().GetVariables()->Get(5), c.variable5);
}

// One false comparison ends the whole chain, without the jump and without the assignment. In the
// three-group case 1 >= 1, -1 <= 0 and 0 != 1 all hold, so variable 5 becomes -7, and the path is
// still "N" because an assignment never jumps. A label index outside the table is passed over even
// when the comparison is true.
INSTANTIATE_TEST_SUITE_P(
    Chains, IfTest,
    ::testing::Values(IfCase{"true_jumps", "v:1 b:0 v:1 b:0 @yes", "Y", 0},
                      IfCase{"false_goes_on", "v:1 b:0 v:2 b:0 @yes", "N", 0},
                      IfCase{"signed_comparison", "v:$0 b:1 v:1 b:0 @yes", "Y", 0},
                      IfCase{"assignment_does_not_jump", "v:3 b:0 v:3 b:1 w:5 v:42", "N", 42},
                      IfCase{"false_skips_the_assignment", "v:3 b:5 v:3 b:1 w:5 v:42", "N", 0},
                      IfCase{"connector_255_goes_on", "v:3 b:0 v:3 b:255", "N", 0},
                      IfCase{"all_groups_hold", "v:1 b:0 v:1 b:7 v:2 b:3 v:1 b:0 @yes", "Y", 0},
                      IfCase{"a_later_group_fails", "v:1 b:0 v:1 b:7 v:2 b:3 v:5 b:0 @yes", "N", 0},
                      IfCase{"three_groups_then_assignment", "v:1 b:4 v:1 b:2 v:$0 b:2 v:0 b:9 v:0 b:5 v:1 b:1 w:5 v:-7",
                             "N", -7},
                      IfCase{"label_outside_the_table_goes_on", "v:1 b:0 v:1 b:0 w:40", "N", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The letters give the meaning of each number: 0 is equal, 1 less, 2 less or equal, 3 greater, 4
// greater or equal, 5 not equal. 6 and 255 are never true.
TEST(IfOpcode, EachComparisonIsSigned) {
  // Results for (-1, 1), (1, 1) and (1, -1).
  const struct {
    int comparison;
    const char* results;
  } cases[] = {{0, "NYN"}, {1, "YNN"}, {2, "YYN"}, {3, "NNY"}, {4, "NYY"}, {5, "YNY"}, {6, "NNN"}, {255, "NNN"}};
  for (const auto& c : cases) {
    ScenarioRig rig;
    std::string script;
    const char* pairs[][2] = {{"v:-1", "v:1"}, {"v:1", "v:1"}, {"v:1", "v:-1"}};
    for (int k = 0; k < 3; ++k) {
      const std::string label = "t" + std::to_string(k);
      // Each pair adds exactly one letter, in the order of the pairs. The GOTO past the label is
      // what prevents "NY" for a false comparison, and the numbered labels keep the three blocks
      // apart within one scenario.
      script += std::string("IF ") + pairs[k][0] + " b:" + std::to_string(c.comparison) + " " + pairs[k][1] +
                " b:0 @" + label + "\n11 \"N\"\nGOTO @n" + std::to_string(k) + "\n" + label + ": 11 \"Y\"\nn" +
                std::to_string(k) + ": NOP\n";
    }
    rig.Add("START", script + "END\n");
    EXPECT_FALSE(rig.Run());
    EXPECT_EQ(rig.probes, c.results) << "comparison " << c.comparison;
  }
}

TEST(VariableOpcodes, FillDrawsARandomNumberForEachVariable) {
  ScenarioRig rig;
  rig.Add("START", "LET w:10 v:-5\nVARFILL w:0 w:9 v:?1000\nLET w:20 v:31\nVARFILL w:11 w:13 v:$20\nEND\n");
  // Seeding with the same number before the run and again before the check replays the same
  // sequence, so the expected values need not be written down. This holds only while nothing else
  // in the run draws a number before or during the fill.
  SeedRandom(1234);
  EXPECT_FALSE(rig.Run());
  SeedRandom(1234);
  const CVariableTable& variables = *rig.Interp().GetVariables();
  // The fill includes its last index, so variables 0 to 9 take ten draws in ascending order, each
  // reduced to 0 to 999.
  for (LONG i = 0; i < 10; ++i) EXPECT_EQ(variables.Get(i), NextRandom() % 1000) << i;
  EXPECT_NE(variables.Get(0), variables.Get(1));
  EXPECT_EQ(variables.Get(10), -5) << "the fill stops at its last variable";
  for (LONG i = 11; i <= 13; ++i) EXPECT_EQ(variables.Get(i), 31);
  EXPECT_EQ(variables.Get(14), 0);
}

TEST(VariableOpcodes, AssignmentsWrapAndMoveBlocks) {
  ScenarioRig rig;
  // VARMOVE copies three variables from 3 onwards to 4 onwards. The ranges overlap, and a plain
  // ascending copy would spread the 1 over all of them; the expected result is 1, 1, 2, 3 in
  // variables 3 to 6. VARALLOC takes the last index, so 9 leaves ten variables with their values
  // kept, and the LET to index 10 has no effect.
  rig.Add("START", std::string(kMostNegativeInVariable1) +
                       "DEC w:1\n"         // wraps to the largest number
                       "LET w:2 v:$1\nINC w:2\n"  // and back
                       "LET w:3 v:1\nLET w:4 v:2\nLET w:5 v:3\nVARMOVE w:3 w:4 w:3\n"
                       "VARALLOC w:9\nLET w:10 v:5\nLET w:9 v:8\nEND\n");
  EXPECT_FALSE(rig.Run());
  const CVariableTable& variables = *rig.Interp().GetVariables();
  EXPECT_EQ(variables.Get(1), INT_MAX);
  EXPECT_EQ(variables.Get(2), INT_MIN);
  EXPECT_EQ(variables.Get(3), 1);
  EXPECT_EQ(variables.Get(4), 1) << "an overlapping move keeps its source";
  EXPECT_EQ(variables.Get(5), 2);
  EXPECT_EQ(variables.Get(6), 3);
  EXPECT_EQ(variables.GetCount(), 10);
  EXPECT_EQ(variables.Get(9), 8);
  EXPECT_FALSE(rig.Interp().IsHalted()) << "an index beyond the table is ignored";
}
