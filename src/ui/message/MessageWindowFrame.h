// The first level of a message window: its frame as a panel with three
// buttons (menu, skip, auto) and the click indicator. The frame draws into
// layer slot 0, which it binds to message window 0's frame surface; slot 2
// holds the button sheet (the second frame image), slot 3 the indicator sheet
// (the third), slots 9 and 10 the skip and auto button images. The panel's
// points are relative to the window; Present moves the dirty rectangle to the
// window's place on the screen.
#pragma once

#include "ui/panel/PanelRecords.h"
#include "ui/panel/UiPanel.h"

class CMessageWindowFrame : public CUiPanel {
 public:
  static constexpr int kMenuButton = 0;
  static constexpr int kSkipButton = 1;
  static constexpr int kAutoButton = 2;
  static constexpr int kButtonRecordCount = 28;
  static constexpr int kNameSize = 260;

  static constexpr int kFrameSlot = 0;
  static constexpr int kButtonSheetSlot = 2;
  static constexpr int kIndicatorSlot = 3;
  static constexpr int kSkipImageSlot = 9;
  static constexpr int kAutoImageSlot = 10;

  // Commands the buttons send to the main window.
  static constexpr UINT kSkipCommand = 32802;
  static constexpr UINT kReadSkipCommand = 32811;
  static constexpr UINT kAutoCommand = 32803;

  CMessageWindowFrame();

  bool Open() override;
  void StOpening() override;
  void StRunning() override;
  void StClosed() override;
  bool Present() override;
  int MapItem(int item) override;
  void OnLButtonDown(UINT flags, const POINT* pt) override;
  // A message window takes no right clicks and no keys through the panel.
  void OnRButtonDown(UINT flags, const POINT* pt) override;
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
  void OnCommand(int item) override;
  void DrawNormal(int item, int flag) override;
  void DrawHover(int item, int playSound) override;
  void DrawPressed(int item, int flag) override;

  // A null mask name stores an empty one.
  void SetImages(const char* frameName, CSurface* frame, int width, int height, CSurface* second,
                 const char* maskName, CSurface* third);
  // A null name keeps the old one.
  void SetButtonImages(const char* autoName, const char* skipName);
  void SetPanelOffset(int x, int y);
  // Binds slot 0 again to window 0's frame, which was replaced.
  void RebindFrame();
  POINT GetPanelOffset() const { return panelOffset; }
  bool IsSkipLit() const { return skipLit != 0; }
  bool IsAutoLit() const { return autoLit != 0; }
  int GetIndicatorFrame() const { return indicatorFrame; }

 protected:
  // Draws the item's record for a look index onto slot 0; the hover look
  // plays the focus sound when the flag is set.
  void DrawButton(int item, int look, int flag);
  // Skip lit by the skip kind: skip mode, or read-skip in effect.
  bool IsSkipLitByKind() const;
  bool IsSkippingForKind() const;
  UINT SkipCommand() const { return skipKind == 0 ? kSkipCommand : kReadSkipCommand; }
  void UpdateButtonLight(int item, bool lit, BYTE& remembered);
  void AnimateIndicator();
  bool BuildButtonRecords();

  PanelBlitRecord buttonRecords[kButtonRecordCount] = {};
  POINT panelOffset{};
  int frameWidth = 0;
  int frameHeight = 0;
  CSurface* frameSurface = nullptr;  // the three are owned by the window
  CSurface* secondSurface = nullptr;
  CSurface* thirdSurface = nullptr;
  char frameImageName[kNameSize] = {};
  char frameMaskName[kNameSize] = {};
  char autoImageName[kNameSize] = "m_auto.px3";
  char skipImageName[kNameSize] = "m_skip.px3";
  int skipKind = 0;
  BYTE skipLit = 0;
  BYTE autoLit = 0;
  POINT lastFrameCursor{};
  LONG lastPendingOpcode = 0;
  int indicatorFrame = 1;
  DWORD indicatorNextTime = 0;
  char focusSoundName[kNameSize] = "TITLE03.OGG";
  char decideSoundName[kNameSize] = "TITLE01.OGG";
};
