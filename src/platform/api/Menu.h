// A menu as a list of command items with texts and check marks. Nothing is
// drawn from it in this system: the main window keeps no menu on screen.
#pragma once

#include <string>
#include <vector>

#include "platform/api/WinTypes.h"

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;

class CMenu {
 public:
  void AppendItem(UINT id, const std::string& text);
  // The item's previous check state (MF_CHECKED or MF_UNCHECKED), or -1 when
  // the menu has no item with that command id.
  DWORD CheckMenuItem(UINT id, UINT flags);
  // Gives the item with command id a new id and text; false when absent.
  BOOL ModifyMenuA(UINT id, UINT flags, UINT newId, const char* text);
  bool IsChecked(UINT id) const;
  std::string ItemText(UINT id) const;

 private:
  struct Item {
    UINT id;
    std::string text;
    bool checked;
  };
  Item* Find(UINT id);
  const Item* Find(UINT id) const;
  std::vector<Item> items_;
};
