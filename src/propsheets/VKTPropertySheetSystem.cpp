/*
 * Assembles the settings sheet from one heap-allocated page and five member pages, registering the
 * dialog templates before the first page is created from them.
 */
#include "propsheets/VKTPropertySheetSystem.h"

#include "data/ResourceIds.h"
#include "propsheets/SheetTemplates.h"

CVKTPropertySheetSystem::CVKTPropertySheetSystem() {
  RegisterSheetTemplates();
  settingsPage = std::make_unique<CSystemSettingsPage>(DialogResourceId(kDialogSettingsPage));
  AddPage(settingsPage.get());
  for (int slot = 0; slot < 5; ++slot) AddPage(GetOptionPage(slot));
}

// The pages go before the sheet that lists them.
CVKTPropertySheetSystem::~CVKTPropertySheetSystem() {
  while (GetPageCount() > 0) RemovePage(0);
}

BOOL CVKTPropertySheetSystem::OnInitDialog() {
  const BOOL result = CPropertySheet::OnInitDialog();
  SetTopmost(true);
  return result;
}

// The table follows the order of definition slots: slot 0 gives optionPage4 and slot 4 gives
// optionPage8.
CScriptOptionPage* CVKTPropertySheetSystem::GetOptionPage(int slot) {
  CScriptOptionPage* pages[] = {&optionPage4, &optionPage5, &optionPage6, &optionPage7, &optionPage8};
  return slot >= 0 && slot < 5 ? pages[slot] : nullptr;
}
