// The message-window opcodes: images, places and sizes of the windows, fonts,
// colours and the typing speed, opening and closing with the slide, messages,
// choices and multi-line blocks, the message log and the voice-name lists.
// All of them reach the windows through the host's window set and do nothing
// to windows when there is none.
#include <algorithm>
#include <cstring>
#include <string>

#include "data/AppSettings.h"
#include "interpreter/ScenarioHost.h"
#include "interpreter/ScenarioInterpreter.h"
#include "save/SystemSaveFile.h"
#include "ui/message/MessageWindowSet.h"

namespace {

constexpr int kChoiceWindows = 5;
// Longest text of a string slot, without the terminating zero for which the buffer in OpStringSlot
// has one more byte.
constexpr int kStringSlotBytes = 255;
// Twelve characters and the terminating zero.
constexpr std::size_t kVoicePrefixSize = 13;

// A rectangle of the operands: clamped at the screen's right and
// bottom only.
RECT ScreenClampedRect(LONG x, LONG y, LONG width, LONG height) {
  // The right and bottom edges are worked out from the already clamped left and top, so they can't
  // end up before them. x 700 with width 200 gives 700 to 800, and x 900 gives an empty rectangle
  // at 800. A negative x is kept: -50 with width 100 gives -50 to 50. A negative size counts as 0.
  const LONG left = std::min<LONG>(x, 800);
  const LONG top = std::min<LONG>(y, 600);
  return RECT{left, top, std::min<LONG>(left + std::max<LONG>(width, 0), 800),
              std::min<LONG>(top + std::max<LONG>(height, 0), 600)};
}

}  // namespace

CMessageWindowSet* CScenarioInterpreter::MessageWindows() { return host.GetMessageWindows(); }

// The instruction's header: the opcode and a length of one or two bytes.
DWORD CScenarioInterpreter::InstructionHeaderSize() const {
  const DWORD at = instructionStart + 1;
  // The high bit of the byte after the opcode marks a length of two bytes, which makes the header
  // three bytes long. If that byte lies past the buffer, the short header is assumed.
  return at < scenario.BufferSize() && (scenario.Code()[at] & 0x80) ? 3 : 2;
}

// `count` bytes of the instruction from the program counter, no further than
// the code goes.
int CScenarioInterpreter::TextBytesAvailable(LONG count) const {
  const DWORD size = scenario.CodeSize();
  // Testing pc against the size first keeps the unsigned size - pc below from wrapping. With 1000
  // bytes of code and pc at 980, a count of 50 is cut to 20.
  if (count <= 0 || pc >= size) return 0;
  return static_cast<int>(std::min<DWORD>(static_cast<DWORD>(count), size - pc));
}

// Three separate reads fix the operand order, which reads inside one expression would not. Red
// ends up in the low byte, as COLORREF wants it: 255, 128, 0 gives 0x0080FF.
COLORREF CScenarioInterpreter::ReadColour() {
  const BYTE red = ReadByte();
  const BYTE green = ReadByte();
  const BYTE blue = ReadByte();
  return static_cast<COLORREF>(red + green * 256 + blue * 65536);
}

int CScenarioInterpreter::OpTextColours(DWORD) {
  const BYTE window = ReadByte();
  COLORREF colours[6];
  for (COLORREF& colour : colours) colour = ReadColour();
  if (CMessageWindowSet* set = MessageWindows()) set->SetChoiceColors(window, colours);
  return Completed();
}

int CScenarioInterpreter::OpAddChoice(DWORD length) {
  const BYTE window = ReadByte();
  const BYTE item = ReadByte();
  const LONG x = ReadValue();
  const LONG y = ReadValue();
  const LONG width = ReadValue();
  const LONG height = ReadValue();
  // The 20 bytes are a two-byte header, the window and item bytes and four values of four bytes
  // each. An instruction of length 30 thus leaves ten bytes of text, its last byte included.
  const int count = TextBytesAvailable(static_cast<LONG>(length) - 20);
  const std::string text(reinterpret_cast<const char*>(CurrentBytes()), static_cast<std::size_t>(count));
  if (CMessageWindowSet* set = MessageWindows()) set->AddChoice(window, item, text.c_str(), x, y, width, height);
  return Completed();
}

int CScenarioInterpreter::OpBeginChoice(DWORD) {
  const BYTE window = ReadByte();
  const LONG count = ReadValue();
  const BYTE flags = ReadByte();
  if (CMessageWindowSet* set = MessageWindows()) set->BeginChoice(window, static_cast<BYTE>(count), flags);
  return Completed();
}

int CScenarioInterpreter::OpEndChoice(DWORD) {
  const BYTE window = ReadByte();
  if (CMessageWindowSet* set = MessageWindows()) set->EndChoice(window);
  return Completed();
}

// Mode 0 waits: the window completes the instruction when the choice is made.
int CScenarioInterpreter::OpChoiceResult(DWORD) {
  const BYTE window = ReadByte();
  const WORD variable = ReadWord();
  const BYTE mode = ReadByte();
  CMessageWindowSet* set = MessageWindows();
  if (set) set->ChoiceResult(window, variable, mode);
  // Only the low two bits of the mode decide about waiting, so mode 4 waits just as 0 does.
  // Without the window nothing would complete the instruction, so it completes here.
  if ((mode & 3) == 0 && set && set->Window(window)) return 1;
  return Completed();
}

int CScenarioInterpreter::OpClearChoices(DWORD) {
  if (CMessageWindowSet* set = MessageWindows())
    for (int n = 0; n < kChoiceWindows; ++n) set->ClearChoices(n);
  return Completed();
}

int CScenarioInterpreter::OpShuffleChoices(DWORD) {
  if (CMessageWindowSet* set = MessageWindows())
    for (int n = 0; n < kChoiceWindows; ++n) set->ShuffleChoices(n);
  return Completed();
}

int CScenarioInterpreter::OpAddCaption(DWORD) {
  const BYTE window = ReadByte();
  const LONG x = ReadValue();
  const LONG y = ReadValue();
  const LONG width = ReadValue();
  const LONG height = ReadValue();
  const std::string text = ReadLine();
  BYTE rgb[6];
  // Each colour part is a full value operand cut to its low byte, so ReadColour, which takes
  // single bytes, can't be used here. The parts come after the caption's text and must be read
  // after it.
  for (BYTE& value : rgb) value = static_cast<BYTE>(ReadValue());
  const COLORREF colour = rgb[0] | (rgb[1] << 8) | (rgb[2] << 16);
  const COLORREF shadow = rgb[3] | (rgb[4] << 8) | (rgb[5] << 16);
  if (CMessageWindowSet* set = MessageWindows()) set->AddCaption(window, text.c_str(), x, y, width, height, colour, shadow);
  return Completed();
}

int CScenarioInterpreter::OpMoveWindow(DWORD) {
  const BYTE window = ReadByte();
  const LONG x = ReadValue();
  const LONG y = ReadValue();
  // Two values and a byte are read and dropped; only the position is applied.
  ReadValue();
  ReadValue();
  ReadByte();
  if (CMessageWindowSet* set = MessageWindows()) set->MoveWindow(window, x, y);
  return Completed();
}

// The names after the frame come while the instruction has bytes left: the
// mask and the second image as a pair, then the third; independently the
// auto and then the skip button. An empty name counts as none.
int CScenarioInterpreter::OpWindowImages(DWORD length) {
  const BYTE window = ReadByte();
  ReadByte();
  const DWORD end = instructionStart + length;
  char names[6][kLongNameOperandSize] = {};
  int read = 0;
  // The frame's name is read without looking at the length. The others follow only while pc is
  // before the end, and six names are the limit of the array.
  ReadLongName(names[read++]);
  while (read < 6 && pc < end) ReadLongName(names[read++]);
  // Gives null for a name that was not read or is empty, so LoadImages can tell it from a real
  // one. With three names in the instruction, name(3) to name(5) are null.
  auto name = [&](int i) -> const char* { return i < read && names[i][0] != '\0' ? names[i] : nullptr; };
  if (CMessageWindowSet* set = MessageWindows())
    set->LoadImages(window, name(0), name(1), name(2), name(3), name(4), name(5));
  return Completed();
}

int CScenarioInterpreter::OpStringSlot(DWORD length) {
  const BYTE window = ReadByte();
  const BYTE slot = ReadByte();
  // The 4 bytes are a two-byte header, the window and the slot. The cap at 255 leaves the last
  // byte of the zeroed buffer untouched, so the text stays terminated.
  const int count = std::min(TextBytesAvailable(static_cast<LONG>(length) - 4), kStringSlotBytes);
  char text[kStringSlotBytes + 1] = {};
  if (const BYTE* bytes = CurrentBytes()) std::memcpy(text, bytes, static_cast<std::size_t>(count));
  if (CMessageWindowSet* set = MessageWindows()) set->SetStringSlot(window, slot, text);
  return Completed();
}

int CScenarioInterpreter::OpTextSpeed(DWORD) {
  const BYTE window = ReadByte();
  const LONG on = ReadValue();
  // The division drops the remainder, so a text speed of 50 gives 12. Switched off, or without
  // settings, the speed is 0; typingDelay follows the operand alone.
  const int speed = on != 0 && g_appSettings ? g_appSettings->textSpeed / 4 : 0;
  typingDelay = on != 0 ? 1 : 0;
  if (CMessageWindowSet* set = MessageWindows()) set->SetTextSpeed(window, speed);
  return Completed();
}

int CScenarioInterpreter::OpFontSize(DWORD) {
  const BYTE window = ReadByte();
  const LONG size = ReadValue();
  if (CMessageWindowSet* set = MessageWindows()) set->SetFontSize(window, size);
  return Completed();
}

int CScenarioInterpreter::OpFontStyle(DWORD) {
  const BYTE window = ReadByte();
  const BYTE style = ReadByte();
  if (CMessageWindowSet* set = MessageWindows()) set->SetFontStyle(window, style);
  return Completed();
}

// (100 - effect speed) x 2 ms, unless skipping or read-skip puts the
// window up at once.
bool CScenarioInterpreter::SlidesWindows(DWORD& durationMs) const {
  if (IsSkipping(false) || (GetReadState() & 2)) return false;
  const int speed = g_systemSaveFile.GetSetting(CSystemSaveFile::effectSpeed);
  // An effect speed of 30 gives 140 ms. At 100 the slide still counts as one, with a duration of
  // 0. The lower bound keeps a negative result from turning into a huge unsigned duration.
  durationMs = static_cast<DWORD>(std::max(0, (100 - speed) * 2));
  return true;
}

int CScenarioInterpreter::OpWindowOpen(DWORD) {
  const BYTE window = ReadByte();
  DWORD duration = 0;
  if (CMessageWindowSet* set = MessageWindows()) {
    if (SlidesWindows(duration)) {
      set->OpenAnimated(window, duration);
    } else {
      set->BeginMessage(window);
    }
  }
  // Runs even when there is no window set. OpWindowClose has no counterpart to it.
  ClearDeferredSystemCallLatch();
  return Completed();
}

int CScenarioInterpreter::OpWindowClose(DWORD) {
  const BYTE window = ReadByte();
  DWORD duration = 0;
  if (CMessageWindowSet* set = MessageWindows()) {
    if (SlidesWindows(duration)) {
      set->CloseAnimated(window, duration);
    } else {
      set->EndMessage(window);
    }
  }
  return Completed();
}

// The message is the rest of the instruction without its final byte; it
// stays pending until the window has typed it.
int CScenarioInterpreter::StartMessage(DWORD length) {
  const BYTE window = ReadByte();
  CMessageWindowSet* set = MessageWindows();
  // This has to be settled before the instruction is left pending, because without a window no
  // typing would ever complete it.
  if (!set || !set->Window(window)) return Completed();
  // The 2 stands for the window byte just read and the final byte left out. With length 20 and a
  // two-byte header, 16 bytes are typed.
  const LONG count = static_cast<LONG>(length) - static_cast<LONG>(InstructionHeaderSize()) - 2;
  set->StartMessageText(window, CurrentBytes(), TextBytesAvailable(count));
  return 1;
}

int CScenarioInterpreter::OpMessage(DWORD length) { return StartMessage(length); }

int CScenarioInterpreter::OpVoiceMessage(DWORD length) {
  // The text is dropped only when voices are on and text is off. With voices off the message is
  // shown even if text is off, and without settings it is shown as well.
  if (g_appSettings && g_appSettings->voiceOn && !g_appSettings->textOn) return Completed();
  return StartMessage(length);
}

int CScenarioInterpreter::OpHideWindow(DWORD) {
  const LONG window = ReadValue();
  if (CMessageWindowSet* set = MessageWindows()) set->SlideShowHide(window, 1);
  return Completed();
}

int CScenarioInterpreter::OpShowWindow(DWORD) {
  const LONG window = ReadValue();
  CMessageWindowSet* set = MessageWindows();
  // Here the window number must be 0 to 4, while OpHideWindow passes its value on unchecked. The
  // last argument is 0 to show and 1 to hide.
  if (set && window >= 0 && window < kChoiceWindows) set->SlideShowHide(window, 0);
  return Completed();
}

int CScenarioInterpreter::OpClearLog(DWORD) {
  if (CMessageWindowSet* set = MessageWindows()) set->ClearLog();
  return Completed();
}

int CScenarioInterpreter::OpLogColours(DWORD) {
  const COLORREF colour = ReadColour();
  const COLORREF shadow = ReadColour();
  if (CMessageWindowSet* set = MessageWindows()) set->SetLogColors(colour, shadow);
  return Completed();
}

int CScenarioInterpreter::OpPageLabel(DWORD) {
  const COLORREF colour = ReadColour();
  const COLORREF shadow = ReadColour();
  const WORD size = ReadWord();
  const BYTE halfWidth = ReadByte();
  const WORD x = ReadWord();
  const WORD y = ReadWord();
  if (CMessageWindowSet* set = MessageWindows()) set->SetPageLabel(colour, shadow, size, halfWidth != 0, x, y);
  return Completed();
}

int CScenarioInterpreter::OpLogOption(DWORD) {
  const BYTE option = ReadByte();
  const WORD gap = ReadWord();
  const WORD secondGap = ReadWord();
  if (CMessageWindowSet* set = MessageWindows()) {
    set->SetLogOption(option);
    set->SetLogLineGap(gap, secondGap);
  }
  return Completed();
}

int CScenarioInterpreter::OpFaceOffset(DWORD) {
  const LONG window = ReadValue();
  const LONG x = ReadValue();
  const LONG y = ReadValue();
  if (CMessageWindowSet* set = MessageWindows()) set->SetFaceOffset(window, x, y);
  return Completed();
}

// Turns position and size into screen-clamped edges for OpLogRect and OpTextRect: 100, 50, 300,
// 200 becomes left 100, top 50, right 400, bottom 250.
RECT CScenarioInterpreter::ReadRectOperands() {
  const LONG x = ReadValue();
  const LONG y = ReadValue();
  const LONG width = ReadValue();
  const LONG height = ReadValue();
  return ScreenClampedRect(x, y, width, height);
}

int CScenarioInterpreter::OpLogRect(DWORD) {
  const BYTE window = ReadByte();
  const RECT rect = ReadRectOperands();
  if (CMessageWindowSet* set = MessageWindows()) set->SetLogRect(window, rect.left, rect.top, rect.right, rect.bottom);
  return Completed();
}

int CScenarioInterpreter::OpTextRect(DWORD) {
  const BYTE window = ReadByte();
  const RECT rect = ReadRectOperands();
  if (CMessageWindowSet* set = MessageWindows()) set->SetTextRect(window, rect.left, rect.top, rect.right, rect.bottom);
  return Completed();
}

// Line 0 starts the block, which stays pending until it has been typed;
// other lines only store their bytes.
int CScenarioInterpreter::OpBlock(DWORD length) {
  const BYTE window = ReadByte();
  const BYTE line = ReadByte();
  CMessageWindowSet* set = MessageWindows();
  if (!set || !set->Window(window)) return Completed();
  // As for messages, counted from the window byte: the final byte comes along.
  const LONG count = static_cast<LONG>(length) - static_cast<LONG>(InstructionHeaderSize()) - 2;
  // The 2 taken off above covers the window and line bytes, so length 20 with a two-byte header
  // leaves 16 bytes, which reach the instruction's end.
  const int bytes = TextBytesAvailable(count);
  if (line != 0) {
    set->SetBlockLine(window, CurrentBytes(), bytes, line);
    return Completed();
  }
  set->StartBlock(window, CurrentBytes(), bytes);
  return 1;
}

int CScenarioInterpreter::OpVoicePrefixes(DWORD) {
  const LONG character = ReadValue();
  const WORD count = ReadWord();
  CMessageWindowSet* set = MessageWindows();
  // The prefixes are read even without a window set, so pc moves past them either way. The buffer
  // is zeroed anew for each one, so no characters of a longer prefix remain behind a shorter one.
  for (WORD i = 0; i < count; ++i) {
    char prefix[kVoicePrefixSize] = {};
    ReadString(prefix, kVoicePrefixSize - 1);
    if (set) set->AddVoicePrefix(character, prefix);
  }
  return Completed();
}

int CScenarioInterpreter::OpVoiceCharacter(DWORD) {
  const LONG character = ReadValue();
  if (CMessageWindowSet* set = MessageWindows()) set->SetDefaultVoiceCharacter(character);
  return Completed();
}

int CScenarioInterpreter::OpFontAttributes(DWORD) {
  const BYTE window = ReadByte();
  const BYTE bits = ReadByte();
  if (CMessageWindowSet* set = MessageWindows()) {
    // All three attributes are written each time, so a clear bit switches its attribute off. Bits
    // of 5 set attributes 0 and 2 and clear attribute 1.
    set->SetFontAttribute(window, 0, bits & 1, 0);
    set->SetFontAttribute(window, 1, (bits >> 1) & 1, 1);
    set->SetFontAttribute(window, 2, (bits >> 2) & 1, 1);
  }
  return Completed();
}

int CScenarioInterpreter::OpTextColour(DWORD) {
  const BYTE window = ReadByte();
  const BYTE index = ReadByte();
  const COLORREF colour = ReadColour();
  if (CMessageWindowSet* set = MessageWindows()) set->SetTextColor(window, index, colour);
  return Completed();
}
