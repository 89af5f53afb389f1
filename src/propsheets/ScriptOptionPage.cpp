/*
 * Builds a page of option controls from a scenario's definition and stores their states on OK. The
 * constructor only picks the template and title; OnInitDialog places each group top to bottom,
 * with a Placement carrying the current row from item to item. Controls are kept under the same
 * group and item indexes as their definitions, and OnOK relies on that to pair them again.
 * Starting values come from the interpreter's variables, and OnOK writes both those variables and
 * g_systemSaveFile. While the page is open, OnCommand greys or enables a slider as its check box
 * is clicked.
 */
#include "propsheets/ScriptOptionPage.h"

#include <algorithm>

#include "data/ResourceIds.h"
#include "interpreter/OptionPageDef.h"
#include "interpreter/ScenarioInterpreter.h"
#include "propsheets/PageFont.h"
#include "propsheets/PropSheetHost.h"
#include "propsheets/SheetTemplates.h"
#include "save/SystemSaveFile.h"
#include "save/VariableTable.h"

namespace {

constexpr DWORD kFrameStyle = 0x10020007;
constexpr DWORD kRadioStyle = 0x10000009;
constexpr DWORD kCheckBoxStyle = 0x10010003;
constexpr DWORD kTrackbarStyle = 0x10010001;
constexpr DWORD kLeftTextStyle = 0x10000000;
constexpr DWORD kRightTextStyle = 0x10000002;
// Stored for a radio button that is not checked, in place of its index.
constexpr DWORD kUnsetEntry = 0xFFFFFFFFu;

// Runs while the base class is being constructed, so the templates are registered here, before the
// page can ask for one.
UINT PageTemplate(int slot) {
  RegisterSheetTemplates();
  return DialogResourceId(kDialogOptionPage0 + slot);
}

// The pointer is borrowed from the interpreter. It is null without an interpreter, for a slot out
// of range or for an empty slot, and callers test for that.
const COptionPageDef* DefinitionOf(int slot) {
  CScenarioInterpreter* interpreter = PropSheetHost().Interpreter();
  if (!interpreter || slot < 0 || slot >= kOptionPages) return nullptr;
  return interpreter->GetOptionPageDefs()[static_cast<size_t>(slot)].get();
}

// WS_GROUP starts a new run of controls for the arrow keys and for radio buttons that exclude each
// other.
DWORD GroupStyle(DWORD style, bool first) { return first ? style | WS_GROUP : style; }

// A step that divides nothing by zero: a slider whose values do not spread
// over its positions moves one value a position.
int SliderStep(const COptionSliderDef& slider) {
  // A range of 0 to 100 over 10 steps moves 10 a position; 0 to 5 over 10 steps divides to 0 and
  // becomes 1.
  const int step = slider.steps ? (slider.maximum - slider.minimum) / slider.steps : 0;
  return step ? step : 1;
}

}  // namespace

CScriptOptionPage::CScriptOptionPage(int definitionSlot) : CPropertyPage(PageTemplate(definitionSlot)), slot_(definitionSlot) {
  // Makes the sheet show pszTitle on the tab, as the option page templates have an empty caption.
  m_psp.dwFlags |= PSP_USETITLE;
  const COptionPageDef* definition = DefinitionOf(slot_);
  m_psp.pszTitle = definition ? definition->name : nullptr;
}

CScriptOptionPage::~CScriptOptionPage() {
  // The controls go first because they still use the font deleted below.
  for (auto& group : groupControls) group.reset();
  if (font) DeleteObject(font);
}

const COptionPageDef* CScriptOptionPage::Definition() const { return DefinitionOf(slot_); }

// Takes dialog units. MapDialogRect needs the page's window, so this works only from OnInitDialog
// on.
RECT CScriptOptionPage::Pixels(int left, int top, int right, int bottom) const {
  RECT r = {left, top, right, bottom};
  MapDialogRect(&r);
  return r;
}

// Without an interpreter or a variable table each variable reads as 0, and SetVariable drops the
// write.
LONG CScriptOptionPage::VariableValue(WORD variable) const {
  CScenarioInterpreter* interpreter = PropSheetHost().Interpreter();
  CVariableTable* variables = interpreter ? interpreter->GetVariables() : nullptr;
  return variables ? variables->Get(variable) : 0;
}

void CScriptOptionPage::SetVariable(WORD variable, LONG value) {
  CScenarioInterpreter* interpreter = PropSheetHost().Interpreter();
  if (CVariableTable* variables = interpreter ? interpreter->GetVariables() : nullptr) variables->Set(variable, value);
}

BOOL CScriptOptionPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  font = CreatePageFont();
  SetFont(font);
  // Must be set before the first group is placed, since each control takes its id from this
  // counter.
  nextControlId = kFirstControlId;
  int top = 7;
  if (const COptionPageDef* definition = Definition())
    for (int g = 0; g < kGroups; ++g) {
      const COptionGroupDef* group = definition->GetGroup(g);
      if (!group) continue;
      PlaceGroup(g, *group, top);
      // Groups of height 40 and 30 start at 7 and 48, and a third would start at 79. A missing
      // group takes no room, but the later ones keep their index.
      top += group->height + 1;
    }
  // FALSE tells Windows not to set the keyboard focus itself.
  return FALSE;
}

void CScriptOptionPage::PlaceGroup(int g, const COptionGroupDef& group, int top) {
  auto holder = std::make_unique<COptionGroupCtrl>();
  holder->frame->Create(group.name, kFrameStyle, Pixels(7, top, 228, top + group.height), this, TakeId());
  holder->frame->SetFont(font);
  // A fresh Placement for each group, so rows never continue from one frame into the next.
  Placement at;
  at.top = top;
  for (int i = 0; i < COptionGroupDef::kItemSlots; ++i) {
    // An item definition wins over a slider in the same slot; OnOK asks in the same order.
    if (const COptionItemDef* item = group.GetItem(i)) {
      if (item->type == COptionItemDef::kRadio) PlaceRadio(*holder, i, *item, at);
      else if (item->type == COptionItemDef::kCheckBox) PlaceCheckBox(*holder, i, *item, at);
    } else if (const COptionSliderDef* slider = group.GetSlider(i)) {
      PlaceSlider(*holder, g, i, *slider, at);
    }
  }
  // Has to wait until the whole group is placed, because it may pass the check on to a later radio
  // button.
  CheckDefaultRadio(*holder, group);
  groupControls[static_cast<size_t>(g)] = std::move(holder);
}

// A row of buttons holds three of one kind; rows are 15 units apart, a kind
// change leaves 10 more, a row after a slider starts 30 below the bar's top.
void CScriptOptionPage::StartRow(Placement& at, int kind) {
  // Two radio rows stand at 12 and 27, a check box row after them at 47, a slider at 75 and the
  // next button row at 105.
  if (at.previous < 0) at.y = 12;
  else if (at.previous == kind) at.y += 15;
  else if (at.previous == COptionItemCtrl::kSlider) at.y += 30;
  else at.y += 20;
  at.count = 0;
  at.previous = kind;
}

void CScriptOptionPage::PlaceRadio(COptionGroupCtrl& holder, int i, const COptionItemDef& item, Placement& at) {
  // Columns start at 12, 82 and 152, so the fourth radio button opens a new row.
  if (at.count > 2 || at.previous != COptionItemCtrl::kRadio) StartRow(at, COptionItemCtrl::kRadio);
  const RECT rect = Pixels(12 + 70 * at.count, at.top + at.y, 82 + 70 * at.count, at.top + at.y + 10);
  ++at.count;
  auto control = std::make_unique<COptionItemCtrl>();
  control->Create(COptionItemCtrl::kRadio, item.variable, this);
  CButton* button = control->Button();
  button->Create(item.label, GroupStyle(kRadioStyle, i == 0), rect, this, TakeId());
  button->SetFont(font);
  if (!item.enabled) button->EnableWindow(FALSE);
  holder.items[static_cast<size_t>(i)] = std::move(control);
}

void CScriptOptionPage::PlaceCheckBox(COptionGroupCtrl& holder, int i, const COptionItemDef& item, Placement& at) {
  // A new check box reaches to the frame's right side at 221. When a second one joins the row, the
  // first shrinks to 12 to 82 and the new one starts at 82.
  if (at.count > 2 || at.previous != COptionItemCtrl::kCheckBox) {
    StartRow(at, COptionItemCtrl::kCheckBox);
  } else if (at.count > 0 && at.lastCheck >= 0) {
    // The row's last check box gives up the rest of the row to the new one.
    if (CButton* last = holder.items[static_cast<size_t>(at.lastCheck)]->Button())
      last->MoveWindow(Pixels(70 * at.count - 58, at.top + at.y, 70 * at.count + 12, at.top + at.y + 10), TRUE);
  }
  const RECT rect = Pixels(12 + 70 * at.count, at.top + at.y, 221, at.top + at.y + 10);
  ++at.count;
  auto control = std::make_unique<COptionItemCtrl>();
  control->Create(COptionItemCtrl::kCheckBox, item.variable, this);
  CButton* button = control->Button();
  button->Create(item.label, GroupStyle(kCheckBoxStyle, i == 0), rect, this, TakeId());
  button->SetFont(font);
  // A disabled check box is shown clear whatever its variable holds, and for an enabled one only
  // the value 1 counts as checked.
  if (!item.enabled) button->EnableWindow(FALSE);
  else if (VariableValue(item.variable) == 1) button->SetCheck(BST_CHECKED);
  holder.items[static_cast<size_t>(i)] = std::move(control);
  at.lastCheck = i;
}

void CScriptOptionPage::PlaceSlider(COptionGroupCtrl& holder, int g, int i, const COptionSliderDef& item,
                                    Placement& at) {
  // The extra room above the bar is for the captions, which stand 10 units higher. After a button
  // row at 12 the bar is at 40 and its captions at 30.
  at.y = at.previous < 0 ? 20 : at.y + 28;
  at.previous = COptionItemCtrl::kSlider;
  const int top = at.top + at.y;
  auto control = std::make_unique<COptionSliderCtrl>(item.variable);
  control->checkVariable = item.checkVariable;
  CSliderCtrl* bar = control->Slider();
  bar->Create(GroupStyle(kTrackbarStyle, i == 0 && !item.hasCheckBox), Pixels(72, top, 222, top + 20), this, TakeId());
  bar->SetRange(0, item.steps ? item.steps : 1, TRUE);
  const int step = SliderStep(item);
  // With a minimum of 10 and a step of 10, the value 45 gives position 3, which OnOK writes back
  // as 40. Values below the minimum show as position 0.
  bar->SetPos(std::max<LONG>(VariableValue(item.variable) - item.minimum, 0) / step);
  // The page size is given in values and becomes positions, at least one.
  bar->SetPageSize(std::max(item.pageSize / step, 1));
  bar->SetFont(font);
  const LONG checkValue = VariableValue(item.checkVariable);
  if (!item.enabled || (item.hasCheckBox && checkValue == 0)) bar->EnableWindow(FALSE);

  control->minCaptionStatic = std::make_unique<CStatic>();
  control->minCaptionStatic->Create(item.minCaption, kLeftTextStyle, Pixels(72, top - 10, 147, top), this, TakeId());
  control->minCaptionStatic->SetFont(font);
  control->maxCaptionStatic = std::make_unique<CStatic>();
  control->maxCaptionStatic->Create(item.maxCaption, kRightTextStyle, Pixels(147, top - 10, 222, top), this, TakeId());
  control->maxCaptionStatic->SetFont(font);

  if (item.hasCheckBox) {
    auto free = std::find_if(links.begin(), links.end(), [](const OptionPageLink& l) { return l.controlId == 0; });
    // Uses the id that the Create call below will take, so no other control may take an id in
    // between. An entry with id 0 is free; with all seven in use no link is made.
    if (free != links.end()) *free = {static_cast<WORD>(nextControlId), static_cast<WORD>(g), static_cast<WORD>(i)};
    control->checkBox = std::make_unique<COptionButton>(this);
    control->checkBox->Create(item.label, GroupStyle(kCheckBoxStyle, i == 0), Pixels(12, top, 62, top + 10), this,
                              TakeId());
    control->checkBox->SetFont(font);
    // Together with the test above, this leaves the bar enabled only when the check variable is 1.
    // Any other value greys it and leaves the box clear.
    if (!item.enabled) control->checkBox->EnableWindow(FALSE);
    else if (checkValue == 1) control->checkBox->SetCheck(BST_CHECKED);
    else bar->EnableWindow(FALSE);
  } else {
    control->labelStatic = std::make_unique<CStatic>();
    control->labelStatic->Create(item.label, kLeftTextStyle, Pixels(12, top, 72, top + 10), this, TakeId());
    control->labelStatic->SetFont(font);
    if (!item.enabled) control->labelStatic->EnableWindow(FALSE);
  }
  holder.items[static_cast<size_t>(i)] = std::move(control);
}

// The radio whose index the group's variable holds; a disabled one gives way
// to the next enabled radio of the group, or stays checked when none is.
void CScriptOptionPage::CheckDefaultRadio(COptionGroupCtrl& holder, const COptionGroupDef& group) {
  // Null for a slot that holds no radio button, so the loops below can pass over check boxes and
  // sliders.
  auto radioAt = [&](int k) -> CButton* {
    const COptionItemDef* item = group.GetItem(k);
    COptionItemCtrl* control = holder.items[static_cast<size_t>(k)].get();
    return item && item->type == COptionItemDef::kRadio && control ? control->Button() : nullptr;
  };
  for (int k = 0; k < COptionGroupCtrl::kItems; ++k) {
    CButton* radio = radioAt(k);
    if (!radio) continue;
    const COptionItemDef* item = group.GetItem(k);
    // The index is compared as a signed 16-bit number, so 0xFFFF matches a variable holding -1.
    // The first match ends the search, and with no match nothing is checked.
    if (VariableValue(holder.items[static_cast<size_t>(k)]->variable) != static_cast<SHORT>(item->index)) continue;
    CButton* chosen = radio;
    // If radio 2 is disabled, slot 3 a check box and radio 4 enabled, radio 4 gets the check. The
    // search wraps past the last slot to the first.
    for (int step = 0; step < COptionGroupCtrl::kItems && !chosen->IsWindowEnabled(); ++step) {
      CButton* next = radioAt((k + step) % COptionGroupCtrl::kItems);
      if (next && next->IsWindowEnabled()) chosen = next;
    }
    chosen->SetCheck(BST_CHECKED);
    return;
  }
}

void CScriptOptionPage::OnOK() {
  const COptionPageDef* definition = Definition();
  for (int g = 0; g < kGroups && definition; ++g) {
    const COptionGroupCtrl* holder = groupControls[static_cast<size_t>(g)].get();
    const COptionGroupDef* group = definition->GetGroup(g);
    // Groups get their controls in OnInitDialog, so before that nothing is written.
    if (!holder || !group) continue;
    for (int i = 0; i < COptionGroupCtrl::kItems; ++i) {
      const COptionItemCtrl* control = holder->items[static_cast<size_t>(i)].get();
      const int entry = OptionValueIndex(slot_, g, i);
      // An item without an entry in the value table leaves its variable alone too.
      if (!control || entry < 0) continue;
      if (const COptionItemDef* item = group->GetItem(i)) {
        const bool checked = control->Button() && control->Button()->GetCheck() == BST_CHECKED;
        if (item->type == COptionItemDef::kRadio) {
          const LONG index = static_cast<SHORT>(item->index);
          // Only the checked radio button writes, since the others may share its variable and
          // would overwrite it. The table keeps an entry for each of them.
          if (checked) SetVariable(control->variable, index);
          g_systemSaveFile.SetOptionValue(entry, checked ? static_cast<DWORD>(index) : kUnsetEntry);
        } else if (control->Button()->IsWindowEnabled()) {
          // A greyed check box was never set from its variable: it keeps what it holds.
          SetVariable(control->variable, checked ? 1 : 0);
          g_systemSaveFile.SetOptionValue(entry, checked ? 1 : 0);
        }
      } else if (const COptionSliderDef* slider = group->GetSlider(i)) {
        // The cast holds because PlaceSlider fills a slot exactly where the definition has a
        // slider and no item.
        const auto* sliderControl = static_cast<const COptionSliderCtrl*>(control);
        const int position = sliderControl->Slider()->GetPos();
        // The last position gives the exact maximum, which the step may miss: 0 to 100 over 7
        // steps moves 14 a position, so position 3 is 42 and position 7 is 100, not 98.
        const LONG value = position == 0 ? slider->minimum
                           : position == slider->steps ? slider->maximum
                                                       : position * SliderStep(*slider) + slider->minimum;
        SetVariable(control->variable, value);
        DWORD stored = static_cast<DWORD>(value);
        if (slider->hasCheckBox && sliderControl->checkBox) {
          // A greyed check box does not show its variable, so the stored state is taken from the
          // variable itself.
          LONG check = VariableValue(sliderControl->checkVariable);
          if (sliderControl->checkBox->IsWindowEnabled()) {
            check = sliderControl->checkBox->GetCheck();
            SetVariable(sliderControl->checkVariable, check);
          }
          // Check state in the high half, value in the low 16 bits: a checked box with value 40 is
          // stored as 0x00010028.
          stored = (static_cast<DWORD>(check) << 16) | (static_cast<DWORD>(value) & 0xFFFF);
        }
        g_systemSaveFile.SetOptionValue(entry, stored);
      }
    }
  }
  SetModified(FALSE);
  CPropertyPage::OnOK();
}

void CScriptOptionPage::OnHScroll(UINT, UINT, CDialogItem*) { SetModified(TRUE); }

BOOL CScriptOptionPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const WORD id = LOWORD(static_cast<DWORD>(wParam));
  const WORD code = HIWORD(static_cast<DWORD>(wParam));
  for (const OptionPageLink& link : links) {
    // Skips unused links, whose id is 0, and notifications other than a click.
    if (!link.controlId || link.controlId != id || code != BN_CLICKED) continue;
    const COptionGroupCtrl* holder = link.group < kGroups ? groupControls[link.group].get() : nullptr;
    const auto* slider = holder && link.item < COptionGroupCtrl::kItems
                             ? dynamic_cast<const COptionSliderCtrl*>(holder->items[link.item].get())
                             : nullptr;
    if (slider && slider->checkBox) slider->Slider()->EnableWindow(slider->checkBox->GetCheck() == BST_CHECKED);
  }
  // The base class sees the command whether or not a link matched.
  return CPropertyPage::OnCommand(wParam, lParam);
}
