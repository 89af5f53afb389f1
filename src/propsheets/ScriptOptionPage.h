// The script option pages of the settings sheet: each builds its controls at
// its first activation from one option page definition of the scenario (a
// frame per group with its radio buttons, check boxes and sliders, control
// ids from 2001) and writes the controls' states into the bound variables
// and the option value table on OK.
#pragma once

#include <array>
#include <memory>

#include "platform/api/GdiFont.h"
#include "platform/api/PropertySheet.h"
#include "propsheets/OptionControls.h"

struct COptionGroupDef;
struct COptionPageDef;
struct COptionItemDef;
struct COptionSliderDef;

class CScriptOptionPage : public CPropertyPage {
 public:
  static constexpr int kGroups = 6;
  static constexpr int kLinks = 7;
  static constexpr DWORD kFirstControlId = 2001;

  // The page of definition slot 0 to 4, with that slot's template.
  explicit CScriptOptionPage(int definitionSlot);
  ~CScriptOptionPage() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnHScroll(UINT code, UINT position, CDialogItem* bar) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int GetDefinitionSlot() const { return slot_; }

  HFONT font = nullptr;
  std::array<std::unique_ptr<COptionGroupCtrl>, kGroups> groupControls;
  std::array<OptionPageLink, kLinks> links{};
  DWORD nextControlId = 0;

 private:
  // Where a group's items go, as the placement walks them.
  struct Placement {
    int top = 0;    // the frame's top T
    int y = 0;      // the row below T
    int count = 0;  // buttons in the current row
    int previous = -1;
    int lastCheck = -1;
  };
  const COptionPageDef* Definition() const;
  RECT Pixels(int left, int top, int right, int bottom) const;
  DWORD TakeId() { return nextControlId++; }
  void PlaceGroup(int g, const COptionGroupDef& group, int top);
  void PlaceRadio(COptionGroupCtrl& holder, int i, const COptionItemDef& item, Placement& at);
  void PlaceCheckBox(COptionGroupCtrl& holder, int i, const COptionItemDef& item, Placement& at);
  void PlaceSlider(COptionGroupCtrl& holder, int g, int i, const COptionSliderDef& item, Placement& at);
  void CheckDefaultRadio(COptionGroupCtrl& holder, const COptionGroupDef& group);
  void StartRow(Placement& at, int kind);
  LONG VariableValue(WORD variable) const;
  void SetVariable(WORD variable, LONG value);

  int slot_;
};

class CMyPropertyPage4 : public CScriptOptionPage {
 public:
  CMyPropertyPage4() : CScriptOptionPage(0) {}
};
class CMyPropertyPage5 : public CScriptOptionPage {
 public:
  CMyPropertyPage5() : CScriptOptionPage(1) {}
};
class CMyPropertyPage6 : public CScriptOptionPage {
 public:
  CMyPropertyPage6() : CScriptOptionPage(2) {}
};
class CMyPropertyPage7 : public CScriptOptionPage {
 public:
  CMyPropertyPage7() : CScriptOptionPage(3) {}
};
class CMyPropertyPage8 : public CScriptOptionPage {
 public:
  CMyPropertyPage8() : CScriptOptionPage(4) {}
};
