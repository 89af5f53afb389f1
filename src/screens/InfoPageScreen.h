// The information page: a tall page of character entries in a fixed frame,
// scrolled with a thumb on the right. Which entries and pictures the page
// shows is decided by scenario flags at every opening: each revealed entry is
// drawn onto the freshly loaded page from one of several overlay sheets.
#pragma once

#include "screens/SystemScreen.h"

class CInfoPageScreen : public CSystemScreen {
 public:
  static constexpr int kThumb = 0;
  static constexpr int kThumbX = 640;
  static constexpr int kThumbMaxY = 450;
  static constexpr int kPageTravel = 1800;
  static constexpr int kThumbGrip = 75;
  static constexpr int kWheelStep = 16;
  static constexpr int kLineStep = 8;

  CInfoPageScreen();

  bool Open() override;
  void StOpening() override;
  void StClosed() override;
  void OnLButtonDown(UINT flags, const POINT* pt) override;
  void OnLButtonUp(UINT flags, const POINT* pt) override;
  void OnRButtonDown(UINT flags, const POINT* pt) override;
  void OnMouseMove(UINT flags, const POINT* pt) override;
  void OnMouseWheel(UINT flags, int delta, const POINT* pt) override;
  void OnEscDown(UINT vk, UINT repeat, UINT flags) override;
  void OnUpDown(UINT vk, UINT repeat, UINT flags) override;
  void OnDownDown(UINT vk, UINT repeat, UINT flags) override;
  void OnPageUpDown(UINT vk, UINT repeat, UINT flags) override;
  void OnPageDownDown(UINT vk, UINT repeat, UINT flags) override;
  void OnHomeDown(UINT vk, UINT repeat, UINT flags) override;
  void OnEndDown(UINT vk, UINT repeat, UINT flags) override;
  void DrawNormal(int item, int flag) override;
  void DrawHover(int item, int playSound) override;
  void DrawPressed(int item, int flag) override;

  void DrawView(int layer);
  void DrawItem(int look, int item);

  int GetThumbY() const { return thumb.y; }
  // The page's offset for a thumb position: steps of 18 pixels, at most 1800.
  static int PageOffset(int thumbY);

 private:
  void InitialiseScroll();
  bool PreparePage();
  bool DrawEntryOverlays();
  bool DrawSheetOverlays(const char* sheet, int firstFlag, int count, int partsPerFlag);
  static bool FlagSet(int flag);
  void MoveThumbTo(int y);
  void Leave();

  BYTE dragging = 0;
  POINT thumb{};
  RECT bounds{};
  POINT pageStep{};
};
