// The third level of a message window: the message log. A ring of 512 lines
// of typed text with embedded size escapes, laid out into pages when the log
// opens, one page at a time drawn into a text surface of its own with the
// fonts the text used, the page's face and a page label, and the keys, wheel
// and mouse while it is open. Every window feeds its log; only window 0's is
// opened.
#pragma once

#include <memory>
#include <string>

#include "ui/message/MessageWindowBase.h"

class CMessageLogWindow : public CMessageWindowBase {
 public:
  static constexpr int kEntryCount = 512;
  static constexpr int kMaxLogFonts = 32;
  static constexpr int kDefaultLogFontSize = 12;
  static constexpr int kMaxPages = 99;
  static constexpr int kFaceWidth = 200;
  static constexpr int kFaceHeight = 40;

  // One line of logged text.
  struct Entry {
    BYTE pageStart = 0;
    BYTE blockStart = 0;
    int fontSize = kDefaultLogFontSize;
    int lineHeight = kDefaultLogFontSize;
    int y = 0;
    // The characters, a TAB with two digits of size and one of italic before
    // the first and at every change.
    std::string text;
    BYTE italic = 0;
    int face = 0;
  };

  CMessageLogWindow();
  ~CMessageLogWindow() override;

  // Feeding.
  void AppendLog(const char* text, int size, bool italicText, int face);
  void MarkBlockStart();
  void ClearLog();
  bool HasContent() const;

  // Settings.
  void SetLogColors(COLORREF colour, COLORREF shadow);
  void SetPageLabel(COLORREF colour, COLORREF shadow, int labelSize, bool halfWidth, int x, int y);
  void SetLogRect(int left, int top, int right, int bottom);
  void SetDefaultLogRect(int left, int top, int right, int bottom);
  void SetLogLineGap(int gap) { lineGap = gap; }

  // Viewing.
  bool OpenLog(bool atFirstPage);
  void CloseLog();
  bool IsLogOpen() const { return logOpen != 0 && viewShown != 0; }
  void DrawLogPage(int page);
  // Directions 0 and 2 the previous page, 1 and 3 the next (closing past the
  // last), 4 and 5 the given page.
  void StepPage(int direction, int page);
  // Composites the window with its log page in place of the message text.
  void DrawLog(CSurface* target, POINT dst, RECT clip);
  // "NN/NN": the page number and the total, each modulo 100.
  void FormatPageLabel(int number, int total, char* out) const;

  // Input while the log is open (points in desktop coordinates).
  void OnLogKey(UINT vk);
  // 2 inside the window, 1 inside the client area, else 0.
  int LogHitTest(POINT screen) const;
  void OnLogMouseMove(POINT screen);
  void OnLogLButtonDown(POINT screen);
  void OnLogLButtonUp(POINT screen);
  void OnLogRButtonDown(POINT screen);
  void OnLogMouseWheel(int delta);

  // What tests and the layout read.
  const Entry& GetEntry(int index) const { return entries[index % kEntryCount]; }
  int GetNewestIndex() const { return newest; }
  int GetOldestIndex() const { return oldest; }
  int GetCurrentPage() const { return currentPage; }
  int GetLastPage() const { return lastPage; }
  int GetPageOffset() const { return firstPageOffset; }
  int GetLogFontCount() const { return logFontCount; }
  void LayoutLog();

 protected:
  struct LogFont {
    HFONT font = nullptr;
    int size = 0;
    BYTE italic = 0;
  };

  void BeginEntry(int size, int face);
  void EndEntry();
  void AppendCharacter(const char* character, int bytes, int size, bool italicText);
  void CollectFont(int size, BYTE italicFlag);
  void CreateLogFonts();
  void DeleteLogFonts();
  HFONT FontFor(int size, BYTE italicFlag) const;
  void DrawEntry(const Entry& entry, int lineY);
  void DrawPageLabel(int page);
  void CaptureFaceArea();
  void DrawPageFace(int page);
  void NextPageOrClose();
  bool IsShownAndVisible() const { return shown != 0 && visible != 0; }

  BYTE logOpen = 0;
  BYTE viewShown = 0;
  BYTE openAtFirstPage = 0;
  std::unique_ptr<Entry[]> entries;
  HFONT defaultLogFont = nullptr;
  LogFont logFonts[kMaxLogFonts];
  int logFontCount = 0;
  HFONT labelFont = nullptr;
  int labelFontSize = 0;
  int labelEnabled = 0;
  COLORREF labelColour = 0x0000FF;
  COLORREF labelShadow = 0xFF0000;
  POINT labelPosition{464, 4};
  int labelSize = kDefaultLogFontSize;
  BYTE labelHalfWidth = 0;
  COLORREF logTextColour = 0xFFFFFF;
  COLORREF logShadowColour = 0xFF0000;
  int lineGap = 2;
  BYTE closeArmed = 0;
  std::unique_ptr<CSurface> logTextSurface;
  std::unique_ptr<CSurface> faceSurface;
  int drawnFace = 0;
  POINT drawnFacePosition{};
  int currentPage = 0;
  int lastPage = 0;
  int firstPageOffset = 0;
  int newestByteCount = 0;
  int newest = 0;
  int oldest = 0;
  BYTE hasContent = 0;
  BYTE nextStartsBlock = 0;
  int shownFacePage = -1;
  int lastDrawnPage = -1;
  int pageCount = 0;
  int pageStarts[kEntryCount] = {};
  int savedLogCursorId = 0;
  RECT logRect{16, 16, 16, 16};
  BYTE logRectSet = 0;
};
