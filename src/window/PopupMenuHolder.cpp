/*
 * Changes the texts and check marks of a menu's items by command id, and does nothing while popup
 * is null.
 */
#include "window/PopupMenuHolder.h"

#include "data/LanguageTable.h"
#include "data/ResourceIds.h"

void CPopupMenuHolder::Destroy() {
  menu.reset();
  // popup is a plain pointer to a sub-menu and owns nothing, so it must not stay set once menu is
  // gone.
  popup = nullptr;
}

void CPopupMenuHolder::CheckItem(UINT id, UINT flags) {
  if (popup) popup->CheckMenuItem(id, MF_BYCOMMAND | flags);
}

void CPopupMenuHolder::SetItemText(UINT id, const char* text) {
  if (popup) popup->ModifyMenuA(id, MF_BYCOMMAND | MF_STRING, id, text);
}

void CPopupMenuHolder::SetItemTextById(UINT id, DWORD stringResourceId) {
  // The temporary string lives until SetItemText has returned.
  SetItemText(id, LoadResourceString(stringResourceId).c_str());
}

void CPopupMenuHolder::SetMessageSkipItem(DWORD notSkipping) {
  SetItemTextById(kCommandMessageSkip, StringResourceId(kStringMessageSkip));
  CheckItem(kCommandMessageSkip, notSkipping != 1 ? MF_CHECKED : MF_UNCHECKED);
}

void CPopupMenuHolder::SetSkipReadItem(DWORD on) {
  SetItemText(kCommandSkipRead, g_languageTable.readSkipMenuItem);
  CheckItem(kCommandSkipRead, on == 1 ? MF_CHECKED : MF_UNCHECKED);
}
