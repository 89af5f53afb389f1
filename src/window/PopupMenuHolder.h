// The holder of the main window's right-click menu. The main window creates
// it empty and no menu is attached in this game, so every change finds no
// menu and does nothing.
#pragma once

#include <memory>

#include "platform/api/Menu.h"

constexpr UINT kCommandMessageSkip = 32802;
constexpr UINT kCommandSkipRead = 32811;

class CPopupMenuHolder {
 public:
  CPopupMenuHolder() = default;
  ~CPopupMenuHolder() { Destroy(); }
  CPopupMenuHolder(const CPopupMenuHolder&) = delete;
  CPopupMenuHolder& operator=(const CPopupMenuHolder&) = delete;

  void Destroy();
  void CheckItem(UINT id, UINT flags);
  void SetItemText(UINT id, const char* text);
  void SetItemTextById(UINT id, DWORD stringResourceId);
  // Message skip item: the string table's text, checked unless notSkipping is 1.
  void SetMessageSkipItem(DWORD notSkipping);
  // Read-skip item: the language table's text, checked when on is 1.
  void SetSkipReadItem(DWORD on);

  std::unique_ptr<CMenu> menu;
  CMenu* popup = nullptr;  // the sub-menu whose items change
  DWORD reserved = 0;
};
