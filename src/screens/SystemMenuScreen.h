// The in-game menu of the message window's menu button: over the frozen game
// view its close button shows at once and five buttons slide in from the
// right edge (save, load, options, message log, information page). Every
// choice puts the game view back and closes the menu; a choice that leads to
// another screen opens it on top, and the menu finishes closing once that
// screen is gone. The picture and hit mask are named by string slots 0 and 1,
// which a scenario may replace.
#pragma once

#include "screens/SystemScreen.h"
#include "ui/panel/PanelRecords.h"

class CSystemMenuScreen : public CSystemScreen {
 public:
  // Items.
  static constexpr int kSave = 0;
  static constexpr int kLoad = 1;
  static constexpr int kOptions = 2;
  static constexpr int kLog = 3;
  static constexpr int kClose = 4;
  static constexpr int kInfoPage = 7;

  // Slide states.
  static constexpr BYTE kNotSlid = 0;
  static constexpr BYTE kSlidIn = 1;
  static constexpr BYTE kSlidOut = 2;

  static constexpr DWORD kSlideMs = 150;

  CSystemMenuScreen();

  bool Open() override;
  void StOpening() override;
  void StClosing() override;
  void StClosed() override;
  int MapItem(int item) override;
  void OnLButtonDown(UINT flags, const POINT* pt) override;
  void OnRButtonDown(UINT flags, const POINT* pt) override;
  void OnMouseMove(UINT flags, const POINT* pt) override;
  void OnEscDown(UINT vk, UINT repeat, UINT flags) override;
  void OnCommand(int item) override;
  void DrawNormal(int item, int flag) override;
  void DrawHover(int item, int playSound) override;
  void DrawPressed(int item, int flag) override;

  void DrawItem(int look, int item, int playSound);
  // The five sliding buttons, in from the right edge or out to it.
  void SlideButtons(bool out);

  BYTE GetSlideState() const { return slideState; }

 private:
  static constexpr int kBlocks = 6;
  // The item's block, -1 for an id that is no item of the menu.
  static int BlockOf(int item);
  static bool IsAvailable(int item);
  bool OpenLayers();
  void RunClose();

  PanelBlitRecord restore;
  PanelItemRecord blocks[kBlocks];
  BYTE slideState = kNotSlid;
};
