// The log's ring of lines: feeding, clearing, the content test and the page
// layout.
#include "ui/message/MessageLogWindow.h"

#include <algorithm>

#include "graphics/Surface.h"

#include "platform/api/GdiObject.h"
#include "ui/message/MessageLogText.h"

// Keeps the log as a ring of lines from oldest to newest, where newest is the line still being
// filled. AppendLog splits text into characters, opens a line with BeginEntry when it has no bytes
// yet and closes it with EndEntry at a line break. Font changes are written into the text as
// escapes, which HasContent and LayoutLog walk later. LayoutLog turns the start marks into pages
// and collects the fonts they need. The class owns its font handles and deletes them on
// destruction.
CMessageLogWindow::CMessageLogWindow() : entries(std::make_unique<Entry[]>(kEntryCount)) {
  defaultLogFont = MakeFont(kDefaultLogFontSize, true, false);
}

CMessageLogWindow::~CMessageLogWindow() {
  DeleteLogFonts();
  DeleteObject(defaultLogFont);
  DeleteObject(labelFont);
}

void CMessageLogWindow::BeginEntry(int size, int face) {
  Entry& entry = entries[newest];
  // Overwrites both marks with the request left by MarkBlockStart, which is then used up, so only
  // one line takes it.
  entry.pageStart = entry.blockStart = nextStartsBlock;
  entry.fontSize = entry.lineHeight = size;
  entry.text.clear();
  entry.italic = 0;
  entry.face = face;
  nextStartsBlock = 0;
}

// The 513th line takes the place of the oldest.
void CMessageLogWindow::EndEntry() {
  newest = (newest + 1) % kEntryCount;
  // When the ring is full, newest runs into oldest, which moves on by one; the slot is then
  // emptied below, so no old text is left in the new line.
  if (newest == oldest) oldest = (oldest + 1) % kEntryCount;
  entries[newest] = Entry{};
  newestByteCount = 0;
}

void CMessageLogWindow::AppendCharacter(const char* character, int bytes, int size, bool italicText) {
  Entry& entry = entries[newest];
  const BYTE italicFlag = italicText ? 1 : 0;
  // BeginEntry has already stored this size, so a comparison alone would leave a line's first
  // character without an escape; the byte count forces one.
  if (newestByteCount == 0 || entry.fontSize != size || entry.italic != italicFlag) {
    message_log::AppendEscape(entry.text, size, italicText);
    entry.fontSize = size;
    entry.italic = italicFlag;
  }
  entry.text.append(character, static_cast<std::size_t>(bytes));
  newestByteCount += bytes;
  // The height follows the latest character's size until it equals the default size, and from then
  // on it stays.
  if (entry.lineHeight != kDefaultLogFontSize) entry.lineHeight = size;
  hasContent = 1;
}

void CMessageLogWindow::AppendLog(const char* text, int size, bool italicText, int face) {
  if (!text) return;
  const char* end = text + std::char_traits<char>::length(text);
  for (const char* p = text; p < end;) {
    // Also true for a line break on its own, so a blank line gets its size and height too. The
    // face is taken only here, at the start of a line.
    if (newestByteCount == 0) BeginEntry(size, face);
    if (*p == '\n') {
      EndEntry();
      ++p;
      continue;
    }
    const int bytes = message_log::CharacterBytes(p, end);
    AppendCharacter(p, bytes, size, italicText);
    p += bytes;
  }
}

void CMessageLogWindow::MarkBlockStart() {
  entries[newest].blockStart = 1;
  // Marks the following line as well. If the newest line is still empty, BeginEntry rewrites its
  // marks, and this request keeps the block start.
  nextStartsBlock = 1;
}

void CMessageLogWindow::ClearLog() {
  for (int i = 0; i < kEntryCount; ++i) entries[i] = Entry{};
  newest = oldest = 0;
  newestByteCount = 0;
  hasContent = 0;
  nextStartsBlock = 0;
  pageCount = 0;
  currentPage = lastPage = firstPageOffset = 0;
}

// True once two stretches between page or block starts held text; the
// starting line's own text counts for the stretch it closes.
bool CMessageLogWindow::HasContent() const {
  int stretches = 0;
  bool text = false;
  for (int i = oldest;; i = (i + 1) % kEntryCount) {
    const Entry& entry = entries[i];
    if (message_log::HasCharacters(entry.text)) text = true;
    if (entry.pageStart || entry.blockStart) {
      // Example: a start with text, a plain line with text, then another start: the first start
      // counts 1, the second counts 2 and the result is true.
      if (text && ++stretches >= 2) return true;
      text = false;
    }
    if (i == newest) break;
  }
  return false;
}

void CMessageLogWindow::SetLogColors(COLORREF colour, COLORREF shadow) {
  logTextColour = colour;
  logShadowColour = shadow;
}

void CMessageLogWindow::SetPageLabel(COLORREF colour, COLORREF shadow, int sizeOfLabel, bool halfWidth, int x, int y) {
  labelColour = colour;
  labelShadow = shadow;
  // Only stored here; the font for this size is made by CreateLogFonts when the log is next
  // opened.
  labelSize = sizeOfLabel;
  labelHalfWidth = halfWidth ? 1 : 0;
  labelPosition = POINT{x, y};
  labelEnabled = 1;
}

void CMessageLogWindow::SetLogRect(int left, int top, int right, int bottom) {
  logRect = RECT{left, top, right, bottom};
  logRectSet = 1;
}

void CMessageLogWindow::SetDefaultLogRect(int left, int top, int right, int bottom) {
  // A rectangle set through SetLogRect wins, whichever of the two calls comes first.
  if (!logRectSet) logRect = RECT{left, top, right, bottom};
}

// Keeps each pair of size and italic flag once. The default pair has its own font, and pairs
// beyond the limit are dropped, so their text keeps the font in use before them.
void CMessageLogWindow::CollectFont(int size, BYTE italicFlag) {
  if (size == kDefaultLogFontSize && italicFlag == 0) return;
  if (logFontCount >= kMaxLogFonts) return;
  for (int i = 0; i < logFontCount; ++i)
    if (logFonts[i].size == size && logFonts[i].italic == italicFlag) return;
  logFonts[logFontCount++] = LogFont{nullptr, size, italicFlag};
}

void CMessageLogWindow::DeleteLogFonts() {
  // Goes over the whole array and resets each slot, so no handle can be deleted twice.
  for (LogFont& entry : logFonts) {
    DeleteObject(entry.font);
    entry = LogFont{};
  }
  logFontCount = 0;
}

// Pages begin at page and block starts; a start with no text since the
// previous one takes its place, so empty blocks make no page. At most the 99
// pages before the newest start can be viewed.
void CMessageLogWindow::LayoutLog() {
  int y = 4;
  // The old handles go before the list is built anew, so CreateLogFonts has to run before the
  // collected sizes can be drawn.
  DeleteLogFonts();
  pageCount = 0;
  bool textSinceStart = false;
  int currentSize = kDefaultLogFontSize;
  BYTE currentItalic = 0;
  for (int i = oldest;; i = (i + 1) % kEntryCount) {
    Entry& entry = entries[i];
    if (entry.pageStart || entry.blockStart) {
      y += 24;
      if (pageCount > 0 && !textSinceStart) {
        pageStarts[pageCount - 1] = i;
      } else {
        pageStarts[pageCount++] = i;
      }
      textSinceStart = false;
    } else if (pageCount == 0) {
      pageStarts[pageCount++] = i;
    }
    // Only differences between these values matter, as DrawLogPage takes off the y of the page's
    // first line.
    entry.y = y;
    y += entry.lineHeight + 4;
    message_log::ForEachPiece(
        entry.text,
        [&](int size, bool italicText) {
          const BYTE flag = italicText ? 1 : 0;
          // Size and flag carry over from line to line, so CollectFont is called only on a change.
          if (size == currentSize && flag == currentItalic) return;
          currentSize = size;
          currentItalic = flag;
          CollectFont(size, flag);
        },
        [&](const char*, int) { textSinceStart = true; });
    if (i == newest) break;
  }
  const int n = pageCount - 1;
  // With one or two starts only the first can be viewed.
  if (n < 2) {
    lastPage = 0;
    firstPageOffset = 0;
  } else {
    // The newest start is left out: 5 starts give n 4, lastPage 3 and offset 0, so starts 0 to 3.
    // With 120 starts, n is 119, lastPage 98 and the offset 20, so starts 20 to 118.
    lastPage = std::min(n, kMaxPages) - 1;
    firstPageOffset = n - lastPage - 1;
  }
}
