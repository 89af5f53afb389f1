/*
 * Translates scenario text line by line into calls on a scenario builder, which collects the code
 * and labels and makes the file at the end. Each line is split into tokens, an optional label is
 * defined, and the rest becomes either raw bytes or one instruction. Helpers report trouble by
 * throwing LineError, and the outer loop turns the first one into a numbered message and stops.
 * Labels may be used before they are defined, so undefined ones are looked for only after the last
 * line.
 */
#include "lib/scenario/ScenarioAssembler.h"

#include <cctype>
#include <charconv>
#include <map>
#include <stdexcept>

#include "interpreter/OpcodeTable.h"

namespace {
// A failure on the current line; the caller adds the line number.
struct LineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Token {
  std::string text;     // the token, or a string's bytes
  bool isString = false;
  // Has meaning only for strings. EmitOperand uses it to choose between text with and without the
  // final zero.
  bool terminated = true;  // a string written "..." rather than t"..."
};

// The cast is needed because isalnum is undefined for negative values, which bytes above 127 can
// be as plain char.
bool IsLabelChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

bool IsLabelName(std::string_view s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s)
    if (!IsLabelChar(c)) return false;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Leaves `i` after the whole escape, so the caller goes on with the next ordinary character.
char Escape(std::string_view line, std::size_t& i) {
  // `i` is at the character after the backslash.
  if (i >= line.size()) throw LineError("unfinished escape");
  const char c = line[i++];
  switch (c) {
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case '0': return '\0';
    case '\\': return '\\';
    case '"': return '"';
    case 'x': {
      // Each digit is checked against the end of the line on its own. Exactly two are taken, so
      // \x41B gives 'A' followed by a plain 'B'.
      const int high = i < line.size() ? HexDigit(line[i]) : -1;
      const int low = i + 1 < line.size() ? HexDigit(line[i + 1]) : -1;
      if (high < 0 || low < 0) throw LineError("\\x needs two hex digits");
      i += 2;
      return static_cast<char>(high * 16 + low);
    }
    default:
      throw LineError(std::string("unknown escape \\") + c);
  }
}

// Reads the string that starts at the quote at `i`.
std::string ReadString(std::string_view line, std::size_t& i) {
  std::string bytes;
  ++i;
  while (true) {
    if (i >= line.size()) throw LineError("unterminated string");
    const char c = line[i++];
    if (c == '"') return bytes;
    // An escaped quote is used up inside Escape and so never reaches the test that ends the
    // string.
    bytes.push_back(c == '\\' ? Escape(line, i) : c);
  }
}

std::vector<Token> Tokenize(std::string_view line) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == ';') {
      // A semicolon inside a string doesn't get here, because ReadString consumes the string
      // whole.
      break;
    } else if (c == '"' || (c == 't' && i + 1 < line.size() && line[i + 1] == '"')) {
      const bool terminated = c == '"';
      // Skips the t, as ReadString expects to start at the quote.
      if (!terminated) ++i;
      tokens.push_back({ReadString(line, i), true, terminated});
      if (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != ';')
        throw LineError("a string must be followed by a space");
    } else {
      const std::size_t start = i;
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != ';') ++i;
      tokens.push_back({std::string(line.substr(start, i - start))});
    }
  }
  return tokens;
}

// Takes an optional minus, then an optional 0x, then digits up to the end, so -0x10 is -16. A
// leading zero doesn't mean octal: 010 is ten. The size may go up to 0xFFFFFFFF with either sign,
// and callers narrow it to their field.
long long ParseNumber(std::string_view s) {
  bool negative = false;
  std::string_view digits = s;
  if (!digits.empty() && digits[0] == '-') {
    negative = true;
    digits.remove_prefix(1);
  }
  int base = 10;
  // from_chars doesn't accept a 0x prefix itself, so it is removed here. A bare "0x" is left as
  // decimal and fails at the x.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  unsigned long long value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  // The end check refuses trailing characters such as the k in 12k, which from_chars would simply
  // stop at.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || value > 0xFFFFFFFFull)
    throw LineError("bad number '" + std::string(s) + "'");
  return negative ? -static_cast<long long>(value) : static_cast<long long>(value);
}

long long ParseInRange(std::string_view s, long long low, long long high, const char* what) {
  const long long v = ParseNumber(s);
  if (v < low || v > high) throw LineError(std::string(what) + " out of range: " + std::string(s));
  return v;
}

DWORD ParseValueOperand(std::string_view s) {
  bool random = false;
  // The question mark must come before the dollar sign. "?$3" sets both marks on index 3, while
  // "$?3" fails as a bad number.
  if (!s.empty() && s[0] == '?') {
    random = true;
    s.remove_prefix(1);
  }
  if (!s.empty() && s[0] == '$') {
    const LONG index = static_cast<LONG>(ParseInRange(s.substr(1), 0, kValueMax, "variable index"));
    return random ? ValueRandomOfVariable(index) : ValueVariable(index);
  }
  const LONG number = static_cast<LONG>(ParseInRange(s, kValueMin, kValueMax, "value"));
  return random ? ValueRandom(number) : ValueNumber(number);
}

// Where each label was first referenced, to name the line of an undefined one.
using FirstUses = std::map<std::string, int, std::less<>>;

void EmitOperand(CScenarioBuilder& builder, const Token& token, FirstUses& firstUses, int lineNumber) {
  if (token.isString) {
    token.terminated ? builder.Text(token.text) : builder.Bytes(token.text);
    return;
  }
  const std::string_view t = token.text;
  // A lone "@" fails this test and is reported below as an operand without a type.
  if (t.size() > 1 && t[0] == '@') {
    if (!IsLabelName(t.substr(1))) throw LineError("bad label name '" + std::string(t.substr(1)) + "'");
    // emplace keeps an existing entry, so the line of the first use stays.
    firstUses.emplace(std::string(t.substr(1)), lineNumber);
    builder.Label(t.substr(1));
    return;
  }
  if (t.size() < 3 || t[1] != ':') throw LineError("operand '" + std::string(t) + "' has no type (b: w: d: v: @ \")");
  const std::string_view body = t.substr(2);
  switch (t[0]) {
    case 'b':
      // Signed and unsigned spellings are both accepted and give the same bits: b:-1 and b:255
      // both write 0xFF. Words and 32-bit words work alike.
      builder.Byte(static_cast<BYTE>(ParseInRange(body, -128, 255, "byte")));
      return;
    case 'w':
      builder.Word(static_cast<WORD>(ParseInRange(body, -32768, 65535, "word")));
      return;
    case 'd':
      builder.Dword(static_cast<DWORD>(ParseInRange(body, -2147483648LL, 4294967295LL, "32-bit word")));
      return;
    case 'v':
      builder.Dword(ParseValueOperand(body));
      return;
    default:
      throw LineError("unknown operand type '" + std::string(t.substr(0, 2)) + "'");
  }
}

int ParseOpcode(const std::string& token) {
  // A leading digit selects the number form, so 0x1F works and opcode names can't start with a
  // digit. Tokens here are never empty, because Tokenize doesn't produce empty plain ones.
  if (std::isdigit(static_cast<unsigned char>(token[0])))
    return static_cast<int>(ParseInRange(token, 0, 255, "opcode"));
  const int opcode = FindOpcode(token.c_str());
  if (opcode < 0) throw LineError("unknown opcode '" + token + "'");
  return opcode;
}

// The operands are written as their types say, with no comparison against what the opcode expects.
void AssembleLine(CScenarioBuilder& builder, std::string_view line, FirstUses& firstUses, int lineNumber) {
  std::vector<Token> tokens = Tokenize(line);
  std::size_t next = 0;
  // The colon must end the first token, so a space has to separate a label from the instruction
  // after it. A lone ":" is not a label.
  if (!tokens.empty() && !tokens[0].isString && tokens[0].text.size() > 1 && tokens[0].text.back() == ':') {
    const std::string name = tokens[0].text.substr(0, tokens[0].text.size() - 1);
    if (!IsLabelName(name)) throw LineError("bad label name '" + name + "'");
    if (!builder.DefineLabel(name)) throw LineError("label '" + name + "' defined twice");
    next = 1;
  }
  // Blank lines, comment lines and lines with just a label end here.
  if (next >= tokens.size()) return;
  const Token& head = tokens[next];
  if (head.isString) throw LineError("an instruction starts with an opcode");
  if (head.text == ".bytes") {
    std::vector<BYTE> bytes;
    for (std::size_t i = next + 1; i < tokens.size(); ++i) {
      if (tokens[i].isString) throw LineError(".bytes takes numbers");
      bytes.push_back(static_cast<BYTE>(ParseInRange(tokens[i].text, -128, 255, "byte")));
    }
    builder.Raw(bytes);
    return;
  }
  builder.Begin(static_cast<BYTE>(ParseOpcode(head.text)));
  for (std::size_t i = next + 1; i < tokens.size(); ++i) EmitOperand(builder, tokens[i], firstUses, lineNumber);
  if (!builder.End()) throw LineError("instruction longer than 32767 bytes");
}
}  // namespace

std::optional<std::vector<BYTE>> AssembleScenario(std::string_view source, const ScenarioFileOptions& options,
                                                  std::string& error) {
  CScenarioBuilder builder;
  FirstUses firstUses;
  int lineNumber = 0;
  while (!source.empty()) {
    ++lineNumber;
    const std::size_t end = source.find('\n');
    std::string_view line = source.substr(0, end);
    // Without a newline the rest is set to empty, which ends the loop. A final newline doesn't
    // count as one more line.
    source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
    // Removes the carriage return of Windows line ends.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    try {
      AssembleLine(builder, line, firstUses, lineNumber);
    } catch (const LineError& e) {
      error = std::to_string(lineNumber) + ": " + e.what();
      return std::nullopt;
    }
  }
  const std::vector<std::string> missing = builder.UndefinedLabels();
  if (!missing.empty()) {
    // A label without a definition can only have come from an operand, so its first use is on
    // record. The builder lists labels in order of first mention, so the error names the earliest
    // one.
    error = std::to_string(firstUses[missing.front()]) + ": label '" + missing.front() + "' is never defined";
    return std::nullopt;
  }
  return builder.Build(options);
}
