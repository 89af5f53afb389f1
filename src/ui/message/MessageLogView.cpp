// Viewing the log: opening and closing, drawing a page with its label and
// face, compositing it, and the keys, wheel and mouse while it is open.
#include <algorithm>
#include <cstring>

#include "data/LanguageTable.h"
#include "graphics/Surface.h"
#include "platform/api/GdiObject.h"
#include "platform/api/VirtualKeys.h"
#include "ui/message/MessageLogText.h"
#include "ui/message/MessageLogWindow.h"
#include "ui/message/MessageWindowHost.h"

namespace {

// Shows the stored log one page at a time on two surfaces of its own, one for text and label and
// one for the face over a copy of the background. OpenLog must lay out the lines before it makes
// fonts and draws, as the layout collects the font sizes and sets lastPage. Keys, wheel and mouse
// change currentPage, mostly through StepPage, and DrawLogPage redraws only what differs from the
// page last drawn. DrawLog then puts both surfaces on the target. Page 0 is the oldest page that
// can be viewed, and going forward from lastPage closes the log.
constexpr int kLogCursor = 5;
constexpr int kOutsideCursor = -2;

// Null for an empty size or a failed allocation, so a caller has one test for both.
std::unique_ptr<CSurface> NewAlphaSurface(int width, int height) {
  auto surface = std::make_unique<CSurface>();
  if (width <= 0 || height <= 0 || !surface->Create32(width, height, 1) || !surface->AllocAlpha(width, height, 1))
    return nullptr;
  surface->Clear(0, 0, 0);
  return surface;
}

// Rectangles that do not overlap give crossed edges, for example left 50 and right 30, so the
// result has to go through IsEmpty before use.
RECT Intersection(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// All four edges count as inside, so a point at x equal to rect.right is a hit.
bool Contains(const RECT& rect, POINT pt) {
  return pt.x >= rect.left && pt.x <= rect.right && pt.y >= rect.top && pt.y <= rect.bottom;
}

}  // namespace

bool CMessageLogWindow::OpenLog(bool atFirstPage) {
  openAtFirstPage = atFirstPage ? 1 : 0;
  closeArmed = 0;
  // The surfaces are new and blank, so no page may count as drawn; with an old number here,
  // DrawLogPage could skip the text.
  lastDrawnPage = -1;
  savedLogCursorId = MessageHost().CurrentCursorId();
  logTextSurface = NewAlphaSurface(size.cx, size.cy);
  faceSurface = NewAlphaSurface(kFaceWidth, kFaceHeight);
  // Both surfaces or neither: on failure logOpen is not set here and DrawLogPage finds nothing to
  // draw on.
  if (!logTextSurface || !faceSurface) {
    logTextSurface.reset();
    faceSurface.reset();
    return false;
  }
  // Fills logFonts with sizes but no handles, which CreateLogFonts turns into fonts, and sets
  // lastPage, which is read just below.
  LayoutLog();
  CreateLogFonts();
  currentPage = atFirstPage ? 0 : lastPage;
  shownFacePage = -1;
  logOpen = viewShown = 1;
  DrawLogPage(currentPage);
  Invalidate();
  return true;
}

void CMessageLogWindow::CreateLogFonts() {
  for (int i = 0; i < logFontCount; ++i) {
    HFONT made = MakeFont(logFonts[i].size, true, logFonts[i].italic != 0);
    // The slot stays without a font; FontFor then returns null and DrawEntry goes on in the font
    // it had.
    if (!made) continue;
    DeleteObject(logFonts[i].font);
    logFonts[i].font = made;
  }
  // The label font is kept from one opening to the next and made again only for a new size. If
  // that fails, the old font and its recorded size stay.
  if (labelSize != labelFontSize || !labelFont) {
    if (HFONT made = MakeFont(labelSize, true, false)) {
      DeleteObject(labelFont);
      labelFont = made;
      labelFontSize = labelSize;
    }
  }
}

void CMessageLogWindow::CloseLog() {
  logOpen = viewShown = 0;
  MessageHost().ForceCursor(savedLogCursorId);
  MessageHost().NotifyLogClosed();
  Invalidate();
  MessageHost().ReleaseMouse();
}

// Null when the size was not collected, because the list was full, or when its font could not be
// made.
HFONT CMessageLogWindow::FontFor(int sizeOfText, BYTE italicFlag) const {
  if (sizeOfText == kDefaultLogFontSize && italicFlag == 0) return defaultLogFont;
  for (int i = 0; i < logFontCount; ++i)
    if (logFonts[i].size == sizeOfText && logFonts[i].italic == italicFlag) return logFonts[i].font;
  return nullptr;
}

// Draws a line as runs of one font each. Characters gather in segment until an escape or the end
// of the line flushes them at segmentX, the place where the run began.
void CMessageLogWindow::DrawEntry(const Entry& entry, int lineY) {
  int x = logRect.left;
  int segmentX = x;
  int currentSize = kDefaultLogFontSize;
  HFONT currentFont = defaultLogFont;
  std::string segment;
  auto flush = [&] {
    if (segment.empty()) return;
    // Centres smaller text in the line: size 24 in a line of height 32 starts 4 pixels lower.
    logTextSurface->DrawTextAA(segmentX, lineY + (entry.lineHeight - currentSize) / 2, logTextColour, logShadowColour,
                               currentFont, currentSize, segment.c_str(), true);
    segment.clear();
  };
  message_log::ForEachPiece(
      entry.text,
      [&](int sizeOfText, bool italicText) {
        // The gathered text has to go out before the font changes, or it would be drawn in the
        // next run's font.
        flush();
        segmentX = x;
        // Font and size change together, so that x advances by the size of the font in use.
        if (HFONT found = FontFor(sizeOfText, italicText ? 1 : 0)) {
          currentFont = found;
          currentSize = sizeOfText;
        }
      },
      [&](const char* p, int bytes) {
        segment.append(p, static_cast<std::size_t>(bytes));
        // Each byte is half the font size wide: at size 24 a two-byte character takes 24 pixels
        // and a one-byte character 12.
        x += bytes * currentSize / 2;
      });
  flush();
}

void CMessageLogWindow::DrawLogPage(int page) {
  if (!logTextSurface || !faceSurface) return;
  if (page != lastDrawnPage) {
    logTextSurface->Clear(0, 0, 0);
    faceSurface->Clear(0, 0, 0);
    // Page numbers count from the first viewable page; firstPageOffset skips the older starts that
    // fall outside the limit.
    const int first = pageStarts[std::clamp(firstPageOffset + page, 0, kEntryCount - 1)];
    const int baseY = entries[first].y;
    for (int i = first;; i = (i + 1) % kEntryCount) {
      const Entry& entry = entries[i];
      // The first line is normally a start itself and must not end its own page. The ring may
      // wrap, so the walk ends at the next start or at the newest line, not at an index.
      if (i != first && (entry.pageStart || entry.blockStart)) break;
      // entry.y runs through the whole log, so the first line's y is taken off to bring the page
      // to the top of logRect.
      DrawEntry(entry, entry.y - baseY + logRect.top + lineGap);
      if (i == newest) break;
    }
    if (labelEnabled) DrawPageLabel(page);
    lastDrawnPage = page;
  }
  // The face has its own page mark, because it can be out of date while the text is not, and the
  // other way round.
  if (page != shownFacePage) DrawPageFace(page);
  Invalidate();
}

void CMessageLogWindow::DrawPageLabel(int page) {
  const int total = lastPage + 1;
  char label[16];
  // Counts back from the newest page: with 5 pages, page 0 reads 5 of 5 and page 4 reads 1 of 5.
  FormatPageLabel(total - page, total, label);
  logTextSurface->DrawTextAA(labelPosition.x, labelPosition.y, labelColour, labelShadow, labelFont, labelSize, label,
                             true);
}

void CMessageLogWindow::CaptureFaceArea() {
  faceSurface->Clear(0, 0, 0);
  // Remembered so that DrawLog can tell when the face has moved and this copy of the background no
  // longer fits.
  drawnFacePosition = POINT{position.x + faceOffset.x, position.y + faceOffset.y};
  if (const CSurface* layer = MessageHost().DisplayedLayer())
    faceSurface->Copy(POINT{0, 0}, *layer,
                      RECT{drawnFacePosition.x, drawnFacePosition.y, drawnFacePosition.x + kFaceWidth,
                           drawnFacePosition.y + kFaceHeight});
}

void CMessageLogWindow::DrawPageFace(int page) {
  const int first = pageStarts[std::clamp(firstPageOffset + page, 0, kEntryCount - 1)];
  // The face of a page is that of its first line; zero and negative numbers both become 0.
  const int face = entries[first].face > 0 ? entries[first].face : 0;
  // Must come before the face, since it clears the surface and lays down the background.
  CaptureFaceArea();
  DrawLogFace(face, 0, 0, faceSurface.get());
  drawnFace = face;
  shownFacePage = page;
}

void CMessageLogWindow::FormatPageLabel(int number, int total, char* out) const {
  // Two digits fit the layout, so 100 would show as 0.
  number %= 100;
  total %= 100;
  if (g_language == kLanguageJapanese && !labelHalfWidth) {
    // Full-width digits; a number below 10 starts with a full-width space.
    auto put = [](char* at, int value) {
      if (value < 10) {
        at[0] = '\x81';
        at[1] = '\x40';
      } else {
        at[0] = '\x82';
        at[1] = static_cast<char>(0x4F + value / 10);
      }
      at[2] = '\x82';
      at[3] = static_cast<char>(0x4F + value % 10);
    };
    // Example: 3 of 12 gives 81 40 82 52, the slash 81 5E, then 82 50 82 51 and a zero, 11 bytes
    // in all.
    put(out, number);
    out[4] = '\x81';
    out[5] = '\x5E';
    put(out + 6, total);
    out[10] = '\0';
    return;
  }
  auto put = [](char* at, int value) {
    at[0] = value < 10 ? ' ' : static_cast<char>('0' + value / 10);
    at[1] = static_cast<char>('0' + value % 10);
  };
  // Example: 3 of 12 gives " 3/12", 5 bytes and a zero.
  put(out, number);
  out[2] = '/';
  put(out + 3, total);
  out[5] = '\0';
}

void CMessageLogWindow::DrawLog(CSurface* target, POINT dst, RECT clip) {
  if (!logTextSurface) return;
  Composite(target, dst, clip, logTextSurface.get());
  if (!IsShownAndVisible() || !faceSurface || !target) return;
  const POINT facePosition{position.x + faceOffset.x, position.y + faceOffset.y};
  // When the window or the face offset has moved, the background under the face is another one, so
  // it is copied afresh and the face drawn again.
  if (facePosition.x != drawnFacePosition.x || facePosition.y != drawnFacePosition.y) {
    CaptureFaceArea();
    DrawLogFace(drawnFace, 0, 0, faceSurface.get());
  }
  const RECT area{dst.x, dst.y, dst.x + (clip.right - clip.left), dst.y + (clip.bottom - clip.top)};
  const RECT faceRect{facePosition.x, facePosition.y, facePosition.x + kFaceWidth, facePosition.y + kFaceHeight};
  const RECT part = Intersection(Intersection(faceRect, WindowRect()), area);
  if (IsEmpty(part)) return;
  // The source is the same part counted from the face's corner: a face at x 100 cut at x 120 is
  // read from column 20.
  target->Copy(POINT{part.left, part.top}, *faceSurface,
               RECT{part.left - facePosition.x, part.top - facePosition.y, part.right - facePosition.x,
                    part.bottom - facePosition.y});
}

void CMessageLogWindow::NextPageOrClose() {
  if (currentPage >= lastPage) {
    CloseLog();
    return;
  }
  ++currentPage;
  DrawLogPage(currentPage);
}

void CMessageLogWindow::StepPage(int direction, int page) {
  if (!IsShownAndVisible()) return;
  // Any paging takes back a close that was armed by a press, so the release after it leaves the
  // log open.
  closeArmed = 0;
  switch (direction) {
    case 0:
    case 2:
      if (currentPage > 0) --currentPage;
      break;
    case 1:
    case 3: NextPageOrClose(); return;
    case 4:
    // Directions 4 and 5 jump to the given page, held within 0 to lastPage.
    case 5: currentPage = std::clamp(page, 0, lastPage); break;
    default: return;
  }
  DrawLogPage(currentPage);
}

void CMessageLogWindow::OnLogKey(UINT vk) {
  if (!IsShownAndVisible()) return;
  closeArmed = 0;
  switch (vk) {
    case VK_RETURN:
    case VK_DOWN:
    case VK_NEXT: StepPage(1, 0); break;
    case VK_ESCAPE:
    case VK_END: CloseLog(); break;
    case VK_PRIOR:
    case VK_UP: StepPage(0, 0); break;
    case VK_HOME:
      if (lastPage > 0) StepPage(4, 0);
      break;
    default: break;
  }
}

// 2 over the log window, 1 elsewhere on the screen area, 0 outside it; the callers here only tell
// 0 from the rest.
int CMessageLogWindow::LogHitTest(POINT screen) const {
  const POINT pt = MessageHost().ScreenToClientPoint(screen);
  if (Contains(WindowRect(), pt)) return 2;
  if (Contains(RECT{0, 0, kScreenWidth, kScreenHeight}, pt)) return 1;
  return 0;
}

void CMessageLogWindow::OnLogMouseMove(POINT screen) {
  if (LogHitTest(screen) == 0) {
    MessageHost().ForceCursor(kOutsideCursor);
  } else if (MessageHost().HasCursor(kLogCursor)) {
    MessageHost().ForceCursor(kLogCursor);
  }
}

void CMessageLogWindow::OnLogLButtonDown(POINT screen) {
  if (LogHitTest(screen) == 0) return;
  if (currentPage >= lastPage) {
    // On the last page the press only arms, and the release closes. With two pages, the first
    // click moves to page 1 and its release does nothing; the second click closes.
    closeArmed = 1;
  } else {
    StepPage(1, 0);
  }
}

void CMessageLogWindow::OnLogLButtonUp(POINT) {
  if (closeArmed) CloseLog();
}

void CMessageLogWindow::OnLogRButtonDown(POINT screen) {
  if (LogHitTest(screen) != 0) CloseLog();
}

// One page per event, whatever the size of delta; wheeling down on the last page closes the log.
void CMessageLogWindow::OnLogMouseWheel(int delta) {
  if (delta < 0) {
    StepPage(1, 0);
  } else if (delta > 0) {
    StepPage(0, 0);
  }
}
