// The variable opcodes: sizing the table, assignment, the arithmetic
// expression, filling and moving variables, and the comparison chain.
#include <algorithm>

#include "data/LanguageTable.h"
#include "interpreter/ScenarioInterpreter.h"

namespace {

// The first operator byte of this value or more ends an expression.
constexpr BYTE kExpressionEnd = 5;

enum Operator : BYTE { kAdd, kSubtract, kMultiply, kDivide, kRemainder };
enum Comparison : BYTE { kEqual, kLess, kLessOrEqual, kGreater, kGreaterOrEqual, kNotEqual };
enum Connector : BYTE { kJump = 0, kAssign = 1, kContinue = 255 };

LONG Wrap(long long v) { return static_cast<LONG>(static_cast<DWORD>(v)); }

// Worked in 64 bits, so the most negative number divided by -1 wraps to
// itself (and its remainder is 0) instead of trapping; a divisor of 0 gives 0.
LONG Divide(LONG a, LONG b) { return b == 0 ? 0 : Wrap(static_cast<long long>(a) / b); }
LONG Remainder(LONG a, LONG b) { return b == 0 ? 0 : Wrap(static_cast<long long>(a) % b); }

// Products bind tighter than sums: a term followed by a product operator
// feeds the running product, any other term closes it into the sum.
class CExpression {
 public:
  void ContinueProduct(BYTE op, LONG x) {
    switch (op) {
      case kAdd: product = x; break;
      case kSubtract: product = Wrap(-static_cast<long long>(x)); break;
      case kMultiply: product = Wrap(static_cast<long long>(product) * x); break;
      case kDivide: product = Divide(product, x); break;
      case kRemainder: product = Remainder(product, x); break;
      default: break;
    }
  }

  void CloseTerm(BYTE op, LONG x) {
    switch (op) {
      case kAdd: Add(x); break;
      case kSubtract: Add(Wrap(-static_cast<long long>(x))); break;
      case kMultiply: AddProduct(Wrap(static_cast<long long>(product) * x)); break;
      case kDivide: AddProduct(Divide(product, x)); break;
      case kRemainder: AddProduct(Remainder(product, x)); break;
      default: break;
    }
  }

  LONG Result() const { return Wrap(static_cast<long long>(sum) + product); }

 private:
  void Add(LONG x) { sum = Wrap(static_cast<long long>(sum) + x); }
  void AddProduct(LONG x) {
    Add(x);
    product = 0;
  }

  LONG sum = 0;
  LONG product = 0;
};

bool Compare(LONG left, BYTE comparison, LONG right) {
  switch (comparison) {
    case kEqual: return left == right;
    case kLess: return left < right;
    case kLessOrEqual: return left <= right;
    case kGreater: return left > right;
    case kGreaterOrEqual: return left >= right;
    case kNotEqual: return left != right;
    default: return false;
  }
}

}  // namespace

int CScenarioInterpreter::OpVarAlloc(DWORD) {
  const LONG count = ReadWord() + 1;
  if (!variables || !variables->Resize(count)) HaltWith(g_languageTable.variablesNotAllocated);
  CompleteInstruction();
  return 1;
}

int CScenarioInterpreter::OpLet(DWORD) {
  const WORD index = ReadWord();
  SetVariable(index, ReadValue());
  CompleteInstruction();
  return 1;
}

int CScenarioInterpreter::OpIncrement(DWORD) {
  const WORD index = ReadWord();
  if (variables) variables->Increment(index);
  CompleteInstruction();
  return 1;
}

int CScenarioInterpreter::OpDecrement(DWORD) {
  const WORD index = ReadWord();
  if (variables) variables->Decrement(index);
  CompleteInstruction();
  return 1;
}

int CScenarioInterpreter::OpCalc(DWORD length) {
  const WORD index = ReadWord();
  SetVariable(index, EvaluateExpression(instructionStart + length));
  CompleteInstruction();
  return 1;
}

// Terms {operator byte, value operand} up to the terminator, which is looked
// at but not consumed. A scenario that leaves the terminator out ends the
// expression at the end of its instruction rather than running on through
// the code that follows.
LONG CScenarioInterpreter::EvaluateExpression(DWORD end) {
  const auto peek = [this, end]() -> BYTE { return pc < end ? CurrentBytes()[0] : kExpressionEnd; };
  CExpression expression;
  while (peek() < kExpressionEnd) {
    const BYTE op = ReadByte();
    const LONG x = ReadValue();
    // The next operator (its low four bits) multiplies, divides or takes a remainder.
    if ((peek() & 15) >= kMultiply)
      expression.ContinueProduct(op, x);
    else
      expression.CloseTerm(op, x);
  }
  return expression.Result();
}

// The value operand is evaluated for each variable, so a random operand
// draws a number of its own for each.
int CScenarioInterpreter::OpVarFill(DWORD) {
  const WORD first = ReadWord();
  const WORD last = ReadWord();
  const DWORD value = ReadDword();
  if (variables) {
    const LONG end = std::min<LONG>(last, variables->GetCount() - 1);
    for (LONG i = first; i <= end; ++i) variables->Set(i, variables->Evaluate(value));
  }
  CompleteInstruction();
  return 1;
}

int CScenarioInterpreter::OpVarMove(DWORD) {
  const WORD source = ReadWord();
  const WORD destination = ReadWord();
  const WORD count = ReadWord();
  if (variables) variables->MoveBlock(source, destination, count);
  CompleteInstruction();
  return 1;
}

bool CScenarioInterpreter::EvaluateComparison() {
  const LONG left = ReadValue();
  const BYTE comparison = ReadByte();
  const LONG right = ReadValue();
  return Compare(left, comparison, right);
}

// Groups {left, comparison, right} that must all hold; a false one ends the
// instruction. After a true one the connector says what follows.
int CScenarioInterpreter::OpIf(DWORD) {
  while (EvaluateComparison()) {
    switch (ReadByte()) {
      case kJump: return JumpToLabelOrContinue(ReadWord(), false, 0);
      case kAssign: {
        const WORD index = ReadWord();
        SetVariable(index, ReadValue());
        CompleteInstruction();
        return 1;
      }
      case kContinue: CompleteInstruction(); return 1;
      default: break;  // another group follows
    }
  }
  CompleteInstruction();
  return 1;
}
