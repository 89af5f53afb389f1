// The control codes of the message byte code outside text runs, with the
// string slots, numbers, read marks and the message's voice.
#include <algorithm>
#include <cstring>

#include "data/LanguageTable.h"
#include "save/FlagTable.h"
#include "save/LittleEndian.h"
#include "save/VariableTable.h"
#include "ui/message/MessageWindow.h"
#include "ui/message/MessageWindowHost.h"
#include "ui/panel/ScriptState.h"

namespace {

// Runs the codes that stand between text runs. RunControlCode takes one byte, checks that its
// fixed operands fit, steps over them and then acts, moving readPointer and remaining together.
// Most codes act at once, while others hand over through readerState: 1 for a text run, 2 for the
// text that TypeStringSlot or FormatNumber has put into stringBuffer. The interpreter, its
// variables and its flags may each be null, and the helpers then fall back to a plain value or
// leave early.
enum Code : BYTE {
  kCancelIndent = 0,
  kColour = 1,
  kClickWait = 2,
  kNewPage = 3,
  kPrintSlot = 4,
  kHide = 5,
  kLineFeed = 6,
  kIgnoredByte = 7,
  kReadMark = 8,
  kTypeSlot = 9,
  kNumber = 10,
  kPlayCels = 11,
  kStopCels = 12,
  kResumeCels = 16,
  kFace = 17,
  kVoice = 19,
  kTextRun = 255,
};

// Operand bytes after each code; a code whose operands the message cannot
// hold ends it.
int OperandBytes(BYTE code) {
  switch (code) {
    case kColour:
    case kReadMark:
    case kNumber:
    case kFace: return 4;
    case kPrintSlot:
    case kIgnoredByte:
    case kTypeSlot: return 1;
    case kPlayCels:
    case kStopCels:
    case kResumeCels: return 2;
    // Voice names and text runs end up here because their length is not fixed; their bytes are
    // read one by one after the code. An unknown code also has no operands, so it is passed over
    // as a single byte.
    default: return 0;
  }
}

constexpr int kVoiceNameBytes = 28;
// A LONG has at most 10 digits, so this cap limits only the padding and never cuts a number.
constexpr int kMaxNumberWidth = 16;

}  // namespace

// One code and its operands; false when the frame stops or the message ended.
bool CMessageWindow::RunControlCode() {
  // Needs at least one remaining byte, since the code is taken before any check.
  const BYTE code = *readPointer++;
  --remaining;
  const int operandBytes = OperandBytes(code);
  if (remaining < operandBytes) {
    remaining = 0;
    EndOfMessage(LastPiece::Code);
    return false;
  }
  const BYTE* operands = readPointer;
  // The operands are stepped over before the code runs, so kIgnoredByte needs no case below and a
  // return out of the switch cannot leave readPointer inside them.
  readPointer += operandBytes;
  remaining -= operandBytes;
  lastPiece = LastPiece::Code;
  switch (code) {
    case kCancelIndent: CancelIndent(); break;
    case kColour: SetColorRgb(operands[0], operands[1], operands[2], operands[3]); break;
    case kClickWait:
      // With waits turned off, while skipping or with the window not shown, the code does nothing
      // and reading goes on.
      if (clickWaitEnabled && !IsSkipping() && shown) {
        WaitForClick();
        return false;
      }
      break;
    case kNewPage: NewPage(); break;
    case kPrintSlot: PrintStringSlot(operands[0]); break;
    case kHide:
      Hide();
      // Hiding also ends the script's instruction. Setting remaining to 0 drops whatever follows
      // this code in the message.
      if (CScriptState* interpreter = Interpreter()) interpreter->CompleteInstruction();
      displayState = kIdle;
      remaining = 0;
      return false;
    case kLineFeed:
      if (LineFeed() != 0) return false;
      break;
    // The id may come from a variable, so it goes through EvaluateOperand; kFace takes its number
    // as it stands.
    case kReadMark: MarkMessageRead(EvaluateOperand(static_cast<DWORD>(static_cast<LONG>(ReadU32(std::span<const BYTE>(operands, 4), 0))))); break;
    case kTypeSlot: TypeStringSlot(operands[0]); break;
    case kNumber:
      // The variable number is two bytes, low byte first: operands 44, 1, 4, 1 mean variable 44 +
      // 256 = 300, width 4, padded with zeros.
      FormatNumber(operands[0] | (operands[1] << 8), operands[2], operands[3] != 0);
      break;
    case kPlayCels: MessageHost().PlayCelRange(operands[0], operands[1]); break;
    case kStopCels: MessageHost().StopCelRange(operands[0], operands[1]); break;
    case kResumeCels: MessageHost().ResumeCelRange(operands[0], operands[1]); break;
    case kFace:
      face = static_cast<LONG>(ReadU32(std::span<const BYTE>(operands, 4), 0));
      SelectFace(face, true);
      break;
    case kVoice: {
      // At most 28 bytes are read; a longer name is cut and the rest read as codes.
      char name[kVoiceNameBytes + 1] = {};
      int length = 0;
      while (length < kVoiceNameBytes && remaining > 0) {
        const BYTE b = *readPointer++;
        --remaining;
        if (b == 0) break;
        name[length++] = static_cast<char>(b);
      }
      PlayMessageVoice(name);
      break;
    }
    case kTextRun: readerState = 1; return true;
    default: break;
  }
  return true;
}

// A value operand: a constant, or a variable's value.
LONG CMessageWindow::EvaluateOperand(DWORD raw) const {
  CScriptState* interpreter = Interpreter();
  CVariableTable* variables = interpreter ? interpreter->GetVariables() : nullptr;
  return variables ? variables->Evaluate(raw) : static_cast<LONG>(raw);
}

void CMessageWindow::CancelIndent() {
  // Only a cursor still at the indent goes back: with left 20 and indentX 60, a cursor at 60
  // returns to 20, but one at 90 stays where text has put it.
  if (cursor.x == indentX) cursor.x = textArea.left;
  indentX = textArea.left;
  lineContinues = 0;
}

void CMessageWindow::PrintStringSlot(int slot) {
  const char* text = GetStringSlot(slot);
  if (!text) return;
  DrawGlyphs(textArea.left, cursor.y + 2, text);
  indentX = cursor.x;
}

void CMessageWindow::TypeStringSlot(int slot) {
  std::memset(stringBuffer, 0, sizeof stringBuffer);
  // An empty slot leaves an empty buffer and readerState still becomes 2. The copy stops one byte
  // short, so the zero from memset ends a text that was cut.
  if (const char* text = GetStringSlot(slot)) std::strncpy(stringBuffer, text, kStringBufferSize - 1);
  stringPosition = 0;
  readerState = 2;
}

// The number in the language's digits, padded on the left to the width with
// zero digits or spaces; a negative number starts with the minus text.
void CMessageWindow::FormatNumber(int variable, int width, bool zeroPadding) {
  CScriptState* interpreter = Interpreter();
  CVariableTable* variables = interpreter ? interpreter->GetVariables() : nullptr;
  const LONG value = variables ? variables->Get(variable) : 0;
  const char* zero = g_languageTable.fillZero ? g_languageTable.fillZero : "0";
  const char* space = g_languageTable.fillSpace ? g_languageTable.fillSpace : " ";
  const char* minus = g_languageTable.minusSign ? g_languageTable.minusSign : "-";
  // Held in 64 bits so that the lowest LONG can be negated without overflow.
  long long magnitude = value;
  std::string out;
  if (magnitude < 0) {
    out += minus;
    magnitude = -magnitude;
  }
  int digits = 1;
  for (long long rest = magnitude / 10; rest > 0; rest /= 10) ++digits;
  // The width counts digits and not the minus text: -42 with width 5 gives "-00042" with zeros or
  // "-   42" with spaces.
  const int w = std::min(std::max(digits, width), kMaxNumberWidth);
  const std::size_t zeroBytes = std::strlen(zero);
  const std::size_t start = out.size();
  for (int i = 0; i < w - 1; ++i) out += zeroPadding ? zero : space;
  out += zero;
  // The digits from the right, one position each, until the value is 0.
  std::size_t position = out.size();
  long long rest = magnitude;
  do {
    // Positions are counted in bytes of the zero text, so a fill of spaces lines up only when the
    // space text has the same length.
    position -= zeroBytes;
    if (position < start) break;
    const char digit = static_cast<char>(rest % 10);
    for (std::size_t k = 0; k < zeroBytes; ++k) out[position + k] = zero[k];
    // The digit is added to the last byte of the zero text, which requires the ten digits to
    // follow each other there: '0' + 7 is '7'.
    out[position + zeroBytes - 1] = static_cast<char>(out[position + zeroBytes - 1] + digit);
    rest /= 10;
  } while (rest > 0);
  std::memset(stringBuffer, 0, sizeof stringBuffer);
  std::strncpy(stringBuffer, out.c_str(), kStringBufferSize - 1);
  stringPosition = 0;
  readerState = 2;
}

void CMessageWindow::MarkMessageRead(LONG id) {
  CScriptState* interpreter = Interpreter();
  if (!interpreter) return;
  CFlagTable* flags = interpreter->GetMessageFlags();
  // Tested before Apply below sets the flag, otherwise each message would count as read on its
  // first showing. Without a flag table it counts as unread.
  const bool read = flags && flags->Test(static_cast<DWORD>(id));
  const BYTE state = interpreter->GetReadState();
  const bool readSkip = (state & 2) != 0;
  if (read) {
    interpreter->SetReadState(static_cast<BYTE>(state | 1));
    if (readSkip) {
      // Bit 2 asks for skipping of read text and bit 1 says that this message is read; with both
      // set, countdown 0 takes away the delay.
      interpreter->SetReadState(3);
      countdown = 0;
    }
    return;
  }
  // An unread message drops bit 1 and gets its normal pace back, but only while bit 2 is set.
  if (readSkip) {
    interpreter->SetReadState(2);
    countdown = msPerGlyph;
  }
  if (flags) flags->Apply(static_cast<DWORD>(id), 1);
}

void CMessageWindow::PlayMessageVoice(const char* name) {
  CMessageWindowHost& host = MessageHost();
  host.StopVoice();
  // The voice is loaded even when it is not enabled; only the playing depends on IsVoiceEnabled.
  host.LoadVoice(name);
  if (IsVoiceEnabled(name)) host.PlayLoadedVoice();
}
