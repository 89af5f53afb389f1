// The settings sheet: its settings page first, then the five script option
// pages (the runner removes those without a definition). It stays in the
// topmost band.
#pragma once

#include <memory>

#include "platform/api/PropertySheet.h"
#include "propsheets/ScriptOptionPage.h"
#include "propsheets/SystemSettingsPage.h"

class CVKTPropertySheetSystem : public CPropertySheet {
 public:
  CVKTPropertySheetSystem();
  ~CVKTPropertySheetSystem() override;

  BOOL OnInitDialog() override;
  // The script option page of definition slot 0 to 4, or null.
  CScriptOptionPage* GetOptionPage(int slot);

  std::unique_ptr<CSystemSettingsPage> settingsPage;
  CMyPropertyPage4 optionPage4;
  CMyPropertyPage5 optionPage5;
  CMyPropertyPage6 optionPage6;
  CMyPropertyPage7 optionPage7;
  CMyPropertyPage8 optionPage8;
};
