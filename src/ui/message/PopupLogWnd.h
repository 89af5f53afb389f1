// The log popup: a scrolling list of past lines kept in a ring of 512. Built
// by the main window and never shown.
#pragma once

#include <array>
#include <string>

#include "platform/api/GdiFont.h"
#include "platform/api/WinTypes.h"
#include "platform/api/Wnd.h"

class CPopupLogWnd : public CWnd {
 public:
  static constexpr int kLineCount = 512;
  static constexpr int kFontHeight = 12;

  struct Line {
    std::string text;
    int x = 0;
    int y = 0;
  };

  explicit CPopupLogWnd(CWnd* parentWindow);
  ~CPopupLogWnd() override;

  std::array<Line, kLineCount> ring{};
  HFONT font = nullptr;
  COLORREF textColour = RGB(255, 255, 255);
  COLORREF highlightColour = RGB(255, 255, 0);
  int lineHeight = kFontHeight + 2;
  int visibleLines = 0;
  int firstVisibleLine = 0;
  int lineCount = 0;
  int scrollPosition = 0;
  CWnd* parent = nullptr;
};
