// The text engine: the typing pace, the decoding loop over control codes,
// text runs and the string buffer, wrapping, line feeds, pages, the page-end
// wait, drawing with the dirty region, and the end of a message.
#include <algorithm>
#include <cstring>

#include "data/LanguageTable.h"
#include "graphics/Surface.h"
#include "graphics/SurfaceText.h"
#include "platform/api/CodePage.h"
#include "ui/message/MessageGlyphs.h"
#include "ui/message/MessageWindow.h"
#include "ui/message/MessageWindowHost.h"
#include "ui/panel/ScriptState.h"

using message_text::ReadRunGlyph;
using message_text::RunGlyph;
using message_text::RunStep;

namespace {

// Segments are drawn before they outgrow the line buffer of 128 bytes.
constexpr std::size_t kSegmentLimit = 126;
constexpr int kClickCursor = 0;

bool IsFullWidthSpace(const char* p) {
  return static_cast<BYTE>(p[0]) == 0x81 && static_cast<BYTE>(p[1]) == 0x40;
}

int CharBytes(const char* p) {
  if (p[1] != '\0' && IsLeadByteOf(g_languageTable.codePage, static_cast<BYTE>(p[0]))) return 2;
  return 1;
}

}  // namespace

bool CMessageWindow::IsSkipping() const {
  const CScriptState* interpreter = Interpreter();
  return interpreter && (interpreter->IsSkipping(true) || interpreter->IsReadSkipActive(false));
}

bool CMessageWindow::MayTypeMore() const {
  if (msPerGlyph <= 0 || paced == 0) return true;
  const CScriptState* interpreter = Interpreter();
  return interpreter && (interpreter->IsSkipping(false) || interpreter->IsReadSkipActive(false));
}

// The countdown runs on game time; a frame that reduces it types nothing.
bool CMessageWindow::PaceTyping() {
  if (countdown > 0) {
    const DWORD now = MessageHost().GameTime();
    if (now > lastGameTime) countdown -= static_cast<int>(now - lastGameTime);
    lastGameTime = now;
    return false;
  }
  countdown = IsSkipping() ? 0 : msPerGlyph;
  return true;
}

void CMessageWindow::TypeText() {
  if (!PaceTyping()) return;
  typedThisFrame = false;
  collected.clear();
  for (;;) {
    bool goOn = false;
    switch (readerState) {
      case 0:
        if (remaining <= 0) {
          EndOfMessage(lastPiece);
          return;
        }
        goOn = RunControlCode();
        break;
      case 1: goOn = TypeRunShown(); break;
      case 2: goOn = TypeStringBuffer(); break;
      default: readerState = 0; goOn = true; break;
    }
    if (!goOn) return;
  }
}

int CMessageWindow::GlyphAdvance(const char* glyph, int bytes) const {
  if (g_language != kLanguageEnglish) return fontSize + g_languageTable.extraCharPixels;
  if (CellTextMeasure()) return fontSize / 2;
  (void)bytes;
  return GlyphAdvanceForFont(font, glyph, 1, fontSize) ;
}

int CMessageWindow::CountShownUnits(const char* text) const {
  int units = 0;
  for (const char* p = text; *p != '\0';) {
    const int bytes = CharBytes(p);
    if (bytes == 2) {
      if (!(g_language == kLanguageJapanese && IsFullWidthSpace(p))) units += 2;
    } else if (*p != ' ') {
      ++units;
    }
    p += bytes;
  }
  return units;
}

void CMessageWindow::AddDirty(const RECT& rect) {
  if (dirtyEmpty) {
    dirty = rect;
    dirtyEmpty = false;
    return;
  }
  dirty.left = std::min(dirty.left, rect.left);
  dirty.top = std::min(dirty.top, rect.top);
  dirty.right = std::max(dirty.right, rect.right);
  dirty.bottom = std::max(dirty.bottom, rect.bottom);
}

void CMessageWindow::DrawGlyphs(int x, int y, const char* text) {
  shownCount += CountShownUnits(text);
  if (MessageHost().Switches().logEnabled) FeedLog(text);
  int width = 0;
  if (g_language == kLanguageEnglish) {
    for (const char* p = text; *p != '\0';) {
      const int bytes = CharBytes(p);
      char one[3] = {p[0], bytes == 2 ? p[1] : '\0', '\0'};
      DrawText(x + width, y, one);
      width += GlyphAdvance(one, bytes);
      p += bytes;
    }
  } else {
    width = DrawText(x, y, text);
  }
  if (fullArea) {
    AddDirty(RECT{textRect.left, textRect.top, textRect.right + 5, textRect.bottom});
    fullArea = 0;
  } else {
    AddDirty(RECT{x, y, cursor.x + width, y + fontSize + 5});
  }
}

// The first 79 bytes typed in the message; what goes beyond is cut off.
void CMessageWindow::RecordMessageText(const char* text) {
  const std::size_t held = std::strlen(currentText);
  const std::size_t room = kCurrentTextSize - 1 - held;
  const std::size_t length = std::min(std::strlen(text), room);
  std::memcpy(currentText + held, text, length);
  currentText[held + length] = '\0';
}

// Draws and records the glyphs collected since the segment began.
void CMessageWindow::Flush() {
  if (!collected.empty()) {
    DrawGlyphs(collectedAt.x, collectedAt.y + 2, collected.c_str());
    if (readerState == 1) RecordMessageText(collected.c_str());
    collected.clear();
  }
  collectedAt = cursor;
}

void CMessageWindow::FeedLog(const char* text) {
  if (lineContinues) {
    const char* space = g_languageTable.fillSpace ? g_languageTable.fillSpace : " ";
    const int advance = GlyphAdvance(space, static_cast<int>(std::strlen(space)));
    // An advance of 0 or less could never cover the indent.
    if (advance > 0) {
      for (int covered = 0; covered < indentX - textArea.left; covered += advance)
        AppendLog(space, fontSize, italic != 0, face);
    }
    lineContinues = 0;
  }
  AppendLog(text, fontSize, italic != 0, face);
}

void CMessageWindow::LogLineBreak(bool continues) {
  if (!MessageHost().Switches().logEnabled) return;
  AppendLog("\n", fontSize, italic != 0, face);
  lineContinues = continues ? 1 : 0;
  if (!continues) MarkBlockStart();
}

int CMessageWindow::LineFeed() {
  cursor.x = indentX;
  cursor.y += fontSize + 4;
  if (cursor.y + fontSize + 2 < textArea.bottom) {
    LogLineBreak(true);
    return 0;
  }
  // A window that is not shown could never be clicked on: it turns the page.
  if (IsSkipping() || !shown) {
    NewPage();
  } else {
    WaitForClick();
  }
  return 1;
}

void CMessageWindow::ClearText() {
  ClearTextSurface();
  if (face <= 0) DrawFaceWindow(0, faceOffset.x, faceOffset.y, frameImage.get(), false);
  if (IsShownAndVisible()) Invalidate();
}

void CMessageWindow::NewPage() {
  paced = 1;
  if (IsSkipping()) {
    ClearTextSurface();
    fullArea = 1;
  } else {
    ClearText();
  }
  cursor = POINT{indentX, textArea.top};
  collectedAt = cursor;
  shownCount = 0;
  LogLineBreak(false);
}

void CMessageWindow::ContinuePage() {
  displayState = kTyping;
  if (cursor.y + fontSize + 2 >= textArea.bottom) NewPage();
}

void CMessageWindow::WaitForClick() {
  displayState = kPageWait;
  if (!MessageHost().IsVoicePlaying() && !MessageHost().IsWaitedSoundPlaying())
    MessageHost().SetOverrideCursor(kClickCursor);
}

void CMessageWindow::PageEndWait() {
  if (IsSkipping()) ContinuePage();
}

// Character wrap: a glyph that does not fit starts the next line.
bool CMessageWindow::WrapBefore(int advance, bool& full) {
  full = false;
  if (cursor.x + advance <= textArea.right) return false;
  Flush();
  full = LineFeed() != 0;
  collectedAt = cursor;
  return true;
}

// Word wrap at a space: the space and the word after it move to the next
// line together when they do not fit; the spaces are dropped.
bool CMessageWindow::WrapWordBefore(const BYTE* next, int remainingBytes, bool& full) {
  full = false;
  int width = GlyphAdvance(" ", 1);
  for (const BYTE* p = next; remainingBytes >= 2 && p[0] == 0x7F && p[1] != ' ' && p[1] != 0;
       p += 2, remainingBytes -= 2) {
    const char one[2] = {static_cast<char>(p[1]), '\0'};
    width += GlyphAdvance(one, 1);
  }
  if (cursor.x + width <= textArea.right) return false;
  Flush();
  while (remaining >= 2 && readPointer[0] == 0x7F && readPointer[1] == ' ') {
    readPointer += 2;
    remaining -= 2;
  }
  full = LineFeed() != 0;
  collectedAt = cursor;
  return true;
}

bool CMessageWindow::TypeRunShown() {
  // A window that is not shown types its whole run at once.
  const bool unlimited = !shown;
  if (collected.empty()) collectedAt = cursor;
  for (;;) {
    const BYTE* p = readPointer;
    int left = remaining;
    RunGlyph glyph;
    const RunStep step = ReadRunGlyph(p, left, glyph);
    if (step == RunStep::kCut) {
      Flush();
      remaining = 0;
      EndOfMessage(LastPiece::Text);
      return false;
    }
    if (step == RunStep::kEnd || step == RunStep::kSkip) {
      readPointer = p;
      remaining = left;
      if (step == RunStep::kSkip) continue;
      Flush();
      readerState = 0;
      lastPiece = LastPiece::Text;
      return true;
    }
    if (typedThisFrame && !unlimited && !MayTypeMore()) {
      Flush();
      return false;
    }
    bool full = false;
    if (g_language == kLanguageEnglish) {
      if (glyph.IsSpace() && WrapWordBefore(p, left, full)) {
        if (full) return false;
        continue;
      }
    } else if (WrapBefore(GlyphAdvance(glyph.bytes, glyph.length), full) && full) {
      return false;
    }
    readPointer = p;
    remaining = left;
    collected += glyph.bytes;
    cursor.x += GlyphAdvance(glyph.bytes, glyph.length);
    typedThisFrame = true;
    if (collected.size() >= kSegmentLimit) Flush();
  }
}

// The string buffer of codes 9 and 10, two bytes per glyph; a zero in
// either byte ends it, and a lone first byte is drawn as one glyph.
bool CMessageWindow::TypeStringBuffer() {
  for (;;) {
    const char* p = stringBuffer + stringPosition;
    if (stringPosition >= kStringBufferSize - 1 || p[0] == '\0') {
      readerState = 0;
      lastPiece = LastPiece::Text;
      return true;
    }
    if (typedThisFrame && !MayTypeMore() && shown) return false;
    const int bytes = p[1] == '\0' ? 1 : 2;
    const char glyph[3] = {p[0], bytes == 2 ? p[1] : '\0', '\0'};
    const int advance = GlyphAdvance(glyph, bytes);
    bool full = false;
    if (cursor.x + advance > textArea.right) {
      full = LineFeed() != 0;
      if (full) return false;
    }
    DrawGlyphs(cursor.x, cursor.y + 2, glyph);
    cursor.x += advance;
    stringPosition += bytes;
    typedThisFrame = true;
  }
}

void CMessageWindow::EndOfMessage(LastPiece last) {
  if (CScriptState* interpreter = Interpreter()) interpreter->CompleteInstruction();
  displayState = kIdle;
  if (currentText[0] == '\0') return;
  const char* text = currentText;
  if (IsFullWidthSpace(text)) text += 2;
  if (last == LastPiece::Code)
    while (IsFullWidthSpace(text)) text += 2;
  CScriptState* interpreter = Interpreter();
  if (!interpreter) return;
  if (MessageHost().Switches().messageToSaveTitle) interpreter->SetSaveInfoTitle(text);
  interpreter->SetSaveInfoText(text);
}
