// The choice popup: up to 32 items drawn as icon cells or captions, picked
// with the mouse or the keys. Configured by the scenario, never shown.
#pragma once

#include <array>
#include <string>

#include "ui/message/VKTWnd.h"

class CPopupChoiceWnd : public CVKTWnd {
 public:
  static constexpr int kItemCount = 32;
  enum ItemState : BYTE { kNormal = 0, kHover = 1, kPressed = 2 };
  // The icon image's columns by state.
  static constexpr int kStateColumn[3] = {2, 0, 1};

  struct Item {
    BYTE used = 0;
    BYTE state = kNormal;
    BYTE iconRow = 0;
    int x = 0;
    int y = 0;
    std::string caption;
    RECT rect{};
  };
  struct Caption {
    std::string text;
    RECT rect{};
    COLORREF colours[2] = {};
  };

  explicit CPopupChoiceWnd(CWnd* parentWindow) : CVKTWnd(parentWindow) {}

  // The icon image: square cells of `size`, a row per icon, a column per state.
  bool LoadIcons(const char* name, int size);
  // Items 0 to 31 only.
  void SetItem(int n, int row, int x, int y);
  // On activation: changed items redrawn, the capture released; nothing
  // without a window.
  void RefreshItems();

  std::array<Item, kItemCount> items{};
  std::array<Caption, kItemCount> captions{};
  int itemCount = 0;
  std::unique_ptr<CSurface> iconImage;
  int cellSize = 0;
  BYTE iconMode = 0;
  BYTE textMode = 0;
  BYTE centredCaptions = 0;
  BYTE listLayout = 0;
  int choiceMode = 0;  // 1 while waiting for a choice; nothing here sets it
  LONG resultVariable = 0;
  int currentItem = -1;
  int pressedItem = -1;
  BYTE mouseCaptured = 0;
};
