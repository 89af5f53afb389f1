/*
 * Keeps command items in a vector in the order they were added, and every query or change scans it
 * by id, so where two items share an id only the first is reached.
 */
#include "platform/api/Menu.h"

void CMenu::AppendItem(UINT id, const std::string& text) { items_.push_back({id, text, false}); }

DWORD CMenu::CheckMenuItem(UINT id, UINT flags) {
  Item* item = Find(id);
  // Becomes 0xFFFFFFFF, which cannot be mistaken for MF_UNCHECKED (0) or MF_CHECKED (8).
  if (!item) return static_cast<DWORD>(-1);
  const DWORD previous = item->checked ? MF_CHECKED : MF_UNCHECKED;
  item->checked = (flags & MF_CHECKED) != 0;
  return previous;
}

BOOL CMenu::ModifyMenuA(UINT id, UINT /*flags*/, UINT newId, const char* text) {
  Item* item = Find(id);
  if (!item) return FALSE;
  item->id = newId;
  item->text = text ? text : "";
  return TRUE;
}

bool CMenu::IsChecked(UINT id) const {
  const Item* item = Find(id);
  return item && item->checked;
}

std::string CMenu::ItemText(UINT id) const {
  const Item* item = Find(id);
  return item ? item->text : std::string();
}

CMenu::Item* CMenu::Find(UINT id) {
  for (Item& item : items_)
    if (item.id == id) return &item;
  return nullptr;
}

// The cast is sound because the other overload only searches and changes nothing.
const CMenu::Item* CMenu::Find(UINT id) const { return const_cast<CMenu*>(this)->Find(id); }
