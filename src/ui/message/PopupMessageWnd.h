// The five message popups: framed text windows with a click-wait icon and a
// line buffer. Configured by the scenario, never shown.
#pragma once

#include <memory>
#include <string>

#include "ui/message/PopupChoiceWnd.h"

class CPopupMessageWnd : public CPopupChoiceWnd {
 public:
  static constexpr int kIconSize = 16;
  static constexpr int kLineBytes = 256;
  static constexpr int kSideInset = 16;

  explicit CPopupMessageWnd(CWnd* parentWindow);

  // Also puts the text rectangle inside the frame again.
  void SetSize(int newWidth, int newHeight) override;
  // A strip of 16 x 16 frames.
  bool LoadWaitIcon(const char* name);
  void HideWaitIcon();
  void SetWaitIcon(int x, int y, int animation);
  // A zeroed buffer of n lines of 256 bytes in place of the old one; false
  // (and no buffer) when it cannot be had.
  bool AllocLines(int n);

  BYTE typing = 0;
  int textSpeed = 0;  // milliseconds per character
  int linePosition = 0;
  RECT textRect{};
  std::string text;
  std::unique_ptr<CSurface> waitIcon;       // the frame shown, 16 x 16
  std::unique_ptr<CSurface> waitIconStrip;  // every frame side by side
  int waitIconFrames = 0;
  POINT waitIconPosition{};
  int waitIconAnimation = 0;
  std::unique_ptr<BYTE[]> lines;
  int lineCount = 0;

 private:
  void ResetTextRect();
};
