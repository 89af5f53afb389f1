/*
 * Stores the choice popup's icons and item positions, and repaints only when there is a window to
 * repaint.
 */
#include "ui/message/PopupChoiceWnd.h"


bool CPopupChoiceWnd::LoadIcons(const char* name, int size) {
  std::unique_ptr<CSurface> image = LoadImage(name);
  // Returning before the assignments keeps the previous icons and cell size.
  if (!image) return false;
  iconImage = std::move(image);
  cellSize = size;
  return true;
}

void CPopupChoiceWnd::SetItem(int n, int row, int x, int y) {
  if (n < 0 || n >= kItemCount) return;
  Item& item = items[static_cast<std::size_t>(n)];
  item.used = 1;
  item.iconRow = static_cast<BYTE>(row);
  item.x = x;
  item.y = y;
  if (IsVisible()) Redraw();
}

void CPopupChoiceWnd::RefreshItems() {
  if (windowExists == 0) return;
  mouseCaptured = 0;
  Redraw();
}
