// Multi-line blocks: up to 32 lines typed side by side on fixed rows, driven
// by a block stream; paced by frames, waiting for a click when every
// unfinished line waits.
#include <cstring>

#include "data/LanguageTable.h"
#include "save/LittleEndian.h"
#include "ui/message/MessageGlyphs.h"
#include "ui/message/MessageWindow.h"
#include "ui/message/MessageWindowHost.h"
#include "ui/panel/ScriptState.h"

using message_text::ReadRunGlyph;
using message_text::RunGlyph;
using message_text::RunStep;

namespace {

enum BlockCode : BYTE { kBlockWait = 2, kBlockNewPage = 3, kBlockRead = 8, kBlockFace = 17, kStartLines = 18, kBlockVoice = 19 };
// These are read only while a line's reader is 0. After kLineRun the bytes are glyphs, so a 0
// cancels the indent here but ends the run there.
enum LineCode : BYTE { kLineCancelIndent = 0, kLinePrintSlot = 4, kLineWait = 6, kLineTypeSlot = 9, kLineRun = 255 };

constexpr int kVoiceNameBytes = 28;
constexpr int kClickCursor = 0;

}  // namespace

int CMessageWindow::LineRowY(int i) const { return textRect.top + (fontSize + 4) * (i - 1); }

// A line typing a string slot is unfinished even when its own bytes are used up, since the slot's
// text is not counted in remaining.
bool CMessageWindow::LineHasBytes(int i) const { return lines[i].remaining > 0 || lines[i].reader == 2; }

// Keeps the pointer and not a copy, so the bytes must outlive the typing. StartBlock leaves them
// alone, so lines may be set before it.
void CMessageWindow::SetBlockLine(const BYTE* bytes, int length, int line) {
  if (!shown) {
    clickWaitEnabled = 1;
    if (CScriptState* interpreter = Interpreter()) interpreter->CompleteInstruction();
    return;
  }
  // The line number is a script byte; there are 32 lines.
  if (line < 0 || line >= kBlockLineCount) return;
  lines[line].bytes = bytes;
  lines[line].remaining = bytes ? length : 0;
}

void CMessageWindow::StartBlock(const BYTE* bytes, int length) {
  // A hidden window types nothing, so the instruction is completed at once.
  if (!shown) {
    clickWaitEnabled = 1;
    if (CScriptState* interpreter = Interpreter()) interpreter->CompleteInstruction();
    return;
  }
  blockBytes = bytes;
  blockRemaining = bytes ? length : 0;
  paced = 1;
  clickWaitEnabled = 1;
  // Zero lets the first UpdateBlock act without a delay.
  countdown = 0;
  displayState = kBlockTyping;
  linesRunning = 0;
  newPagePending = 0;
  for (int i = 0; i < kBlockLineCount; ++i) {
    BlockLine& line = lines[i];
    line.reader = 0;
    line.cursor = POINT{textRect.left, LineRowY(i)};
    line.indentX = textRect.left;
    line.stopped = line.waiting = line.typed = 0;
  }
}

void CMessageWindow::UpdateBlock() {
  // The block's pace counts frames.
  if (countdown > 0) {
    --countdown;
    return;
  }
  // The calls that count down do nothing else: with msPerGlyph 3 the block advances on every
  // fourth call, with 0 on every call.
  countdown = IsSkipping() ? 0 : msPerGlyph;
  // The page change asked for by FinishBlockFrame while skipping happens here, one step later, so
  // the finished page stays up until then.
  if (newPagePending) {
    NewPage();
    newPagePending = 0;
  }
  for (BlockLine& line : lines) line.typed = 0;
  for (;;) {
    // Turning idle keeps later calls from completing the instruction a second time.
    if (displayState != kIdle && blockRemaining <= 0) {
      if (CScriptState* interpreter = Interpreter()) interpreter->CompleteInstruction();
      displayState = kIdle;
      return;
    }
    if (!linesRunning) {
      // False means a click wait or the start of the lines, and both leave the rest to a later
      // call; true means the stream ran out, and the frame is still finished.
      if (!ReadBlockCodes()) return;
      break;
    }
    if (!RunLines()) break;
  }
  FinishBlockFrame();
}

// Block codes up to one that stops the frame (false) or the stream's end.
bool CMessageWindow::ReadBlockCodes() {
  while (blockRemaining > 0) {
    const BYTE code = *blockBytes++;
    --blockRemaining;
    switch (code) {
      case kBlockWait:
        // While skipping, or with click waits off, the code is passed over and reading goes on.
        if (clickWaitEnabled && !IsSkipping()) {
          displayState = kBlockWait;
          return false;
        }
        break;
      case kBlockNewPage: NewPage(); break;
      case kBlockRead:
      case kBlockFace: {
        // Both codes take a 4-byte operand; a stream cut inside it is dropped whole, and the next
        // pass finds it ended.
        if (blockRemaining < 4) {
          blockRemaining = 0;
          return true;
        }
        const LONG value = static_cast<LONG>(ReadU32(std::span<const BYTE>(blockBytes, 4), 0));
        blockBytes += 4;
        blockRemaining -= 4;
        if (code == kBlockRead) {
          MarkMessageRead(EvaluateOperand(static_cast<DWORD>(value)));
        } else {
          face = value;
          SelectFace(face, true);
        }
        break;
      }
      case kStartLines: linesRunning = 1; return false;
      case kBlockVoice:
        // The name is read and not played.
        for (int n = 0; n < kVoiceNameBytes && blockRemaining > 0; ++n) {
          --blockRemaining;
          // The name ends after its zero byte or after 28 bytes, whichever comes first, so the
          // next code follows the terminator directly.
          if (*blockBytes++ == 0) break;
        }
        break;
      default: break;
    }
  }
  return true;
}

// One turn over the lines; true when one made progress.
bool CMessageWindow::RunLines() {
  for (int i = 0; i < kBlockLineCount; ++i) {
    BlockLine& line = lines[i];
    if (line.reader == 0) {
      if (ReadLineCodes(i)) return true;
    } else if ((line.reader == 1 || line.reader == 2) && !line.stopped && !line.waiting) {
      if (TypeBlockLine(i)) return true;
    }
  }
  return false;
}

// Returns true when the line starts a run or a slot, or begins to wait, and false when its bytes
// run out. The other codes are handled in the loop.
bool CMessageWindow::ReadLineCodes(int i) {
  BlockLine& line = lines[i];
  while (line.remaining > 0 && !line.waiting) {
    const BYTE code = *line.bytes++;
    --line.remaining;
    switch (code) {
      case kLineCancelIndent:
        // A cursor standing at the old indent moves with it; one further along the row stays, and
        // only the next return to the indent changes.
        if (line.cursor.x == line.indentX) line.cursor.x = textArea.left;
        line.indentX = textArea.left;
        break;
      case kLinePrintSlot: {
        if (line.remaining < 1) {
          line.remaining = 0;
          return false;
        }
        const char* text = GetStringSlot(*line.bytes++);
        --line.remaining;
        if (text) {
          DrawGlyphs(textArea.left, line.cursor.y + 2, text);
          line.indentX = line.cursor.x;
        }
        break;
      }
      case kLineWait:
        // The cursor goes back now, so typing after the wait starts at the indent.
        line.cursor.x = line.indentX;
        line.waiting = 1;
        return true;
      case kLineTypeSlot: {
        if (line.remaining < 1) {
          line.remaining = 0;
          return false;
        }
        const char* text = GetStringSlot(*line.bytes++);
        --line.remaining;
        // An empty string stands in for a null slot, and TypeBlockLine ends it at once. The
        // pointer is kept across frames, so the slot's text must stay in place until it is typed.
        line.slotText = text ? text : "";
        line.reader = 2;
        return true;
      }
      case kLineRun: line.reader = 1; return true;
      default: break;
    }
  }
  return false;
}

// Glyphs of a line's run or string slot; lines do not wrap: at the right
// edge the line waits.
bool CMessageWindow::TypeBlockLine(int i) {
  BlockLine& line = lines[i];
  for (;;) {
    const bool fromSlot = line.reader == 2;
    // The first glyph of a frame is typed without asking MayTypeMore, so a fast line cannot starve
    // the others. The stop lasts until FinishBlockFrame.
    if ((line.typed && !MayTypeMore()) || !LineHasBytes(i)) {
      line.stopped = 1;
      return false;
    }
    if (fromSlot ? line.slotText[0] == '\0' : line.bytes[0] == 0) {
      if (fromSlot) {
        line.slotText = nullptr;
      } else {
        ++line.bytes;
        --line.remaining;
      }
      line.reader = 0;
      return true;
    }
    // Nothing is consumed here, so the glyph that did not fit is typed after the wait. With right
    // edge 620 and fontSize 20, a cursor at 600 still types and one at 601 waits.
    if (line.cursor.x + fontSize > textArea.right) {
      line.waiting = 1;
      line.cursor.x = line.indentX;
      return true;
    }
    if (fromSlot) {
      // Slot text is taken in pairs of bytes, with an odd last byte on its own: "ABC" is drawn as
      // "AB" and then "C".
      const int bytes = line.slotText[1] == '\0' ? 1 : 2;
      const char glyph[3] = {line.slotText[0], bytes == 2 ? line.slotText[1] : '\0', '\0'};
      line.slotText += bytes;
      DrawBlockGlyph(i, glyph, false);
      continue;
    }
    RunGlyph glyph;
    const RunStep step = ReadRunGlyph(line.bytes, line.remaining, glyph);
    if (step == RunStep::kCut) {
      line.remaining = 0;
      line.reader = 0;
      return true;
    }
    if (step == RunStep::kEnd) {
      line.reader = 0;
      return true;
    }
    if (step == RunStep::kGlyph) DrawBlockGlyph(i, glyph.bytes, glyph.literal);
  }
}

void CMessageWindow::DrawBlockGlyph(int i, const char* glyph, bool literal) {
  BlockLine& line = lines[i];
  shownCount += CountShownUnits(glyph);
  line.logText += glyph;
  const int x = line.cursor.x;
  const int y = line.cursor.y + 2;
  int width = DrawText(x, y, glyph);
  // A literal is drawn in the cell of its prefix and its own; the cursor
  // steps back over the prefix's half.
  if (literal) width += fontSize / 2;
  line.cursor.x = x + width;
  // The first glyph after fullArea is set marks the whole text area for redrawing, later ones only
  // their own cells.
  if (fullArea) {
    AddDirty(RECT{textRect.left, textRect.top, textRect.right + 5, textRect.bottom});
    fullArea = 0;
  } else {
    AddDirty(RECT{x, y, line.cursor.x + fontSize, y + fontSize});
  }
  // With fontSize 20, a literal drawn 10 wide at x 100 gets width 20 and a dirty cell reaching to
  // 140; the cursor goes to 120 and then back to 110.
  if (literal && line.cursor.x > 16) line.cursor.x -= fontSize / 2;
  line.typed = 1;
}

// The return value tells whether any line was waiting. The cursors need no change, because they
// went back to the indent when the wait began.
bool CMessageWindow::ClearLineWaits() {
  bool any = false;
  for (BlockLine& line : lines) {
    if (line.waiting) any = true;
    line.waiting = 0;
  }
  return any;
}

void CMessageWindow::FinishBlockFrame() {
  for (BlockLine& line : lines) line.stopped = 0;
  bool anyWaiting = false;
  bool anyBytes = false;
  for (int i = 0; i < kBlockLineCount; ++i) {
    const BlockLine& line = lines[i];
    // A wait that was a line's last byte does not hold the block, since that line has nothing left
    // to type.
    if (!LineHasBytes(i)) continue;
    anyBytes = true;
    // One unfinished line that is not waiting keeps the block typing, so neither the click wait
    // nor the log flush happens yet.
    if (!line.waiting) return;
    anyWaiting = true;
  }
  if (anyWaiting) {
    if (!IsSkipping()) {
      displayState = kBlockWait;
      if (!MessageHost().IsVoicePlaying() && !MessageHost().IsWaitedSoundPlaying())
        MessageHost().SetOverrideCursor(kClickCursor);
    } else {
      ClearLineWaits();
      newPagePending = 1;
    }
  }
  FlushBlockLog();
  // With every line used up, the next pass returns to the block codes.
  if (!anyBytes) linesRunning = 0;
}

void CMessageWindow::FlushBlockLog() {
  std::string joined;
  for (int i = 1; i < kBlockLineCount; ++i) {
    if (lines[i].logText.empty()) continue;
    joined += lines[i].logText;
    joined += '\n';
  }
  if (!joined.empty() && MessageHost().Switches().logEnabled) AppendLog(joined.c_str(), fontSize, italic != 0, face);
  const char* space = g_languageTable.fillSpace ? g_languageTable.fillSpace : " ";
  for (BlockLine& line : lines) {
    line.logText.clear();
    // A size of 0 or less fits no spaces.
    if (fontSize <= 0) continue;
    // The next entry starts with the line's indent in whole cells: an indent of 60 pixels with
    // fontSize 20 gives 3 spaces.
    for (int n = (line.indentX - textArea.left) / fontSize; n > 0; --n) line.logText += space;
  }
}
