/*
 * Runs a dialog as a model of its controls. CreateWindowFromTemplate builds the control list, then
 * OnInitDialog calls UpdateData, whose DoDataExchange copies fields into controls; OnOK runs the
 * same exchange the other way before ending the dialog. User actions enter through Perform, which
 * changes the control's state first and then raises the notification, so handlers in OnCommand or
 * OnHScroll read the new state. Control objects are bound to entries of the list and have to be
 * detached before the list is cleared.
 */
#include "platform/api/Dialog.h"

#include <algorithm>
#include <cstring>

#include "platform/api/CodePage.h"
#include "platform/api/Trace.h"
#include "platform/api/Window.h"

void DDX_Control(CDataExchange* dx, int id, CDialogItem& item) {
  // DoDataExchange runs on every UpdateData, so an item that already belongs to this dialog is not
  // attached again.
  if (dx && dx->m_pDlgWnd && item.GetParentDialog() != dx->m_pDlgWnd)
    item.Attach(dx->m_pDlgWnd, static_cast<WORD>(id));
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  if (!dx || !dx->m_pDlgWnd) return;
  if (dx->m_bSaveAndValidate) value = static_cast<int>(dx->m_pDlgWnd->IsDlgButtonChecked(id));
  else dx->m_pDlgWnd->CheckDlgButton(id, value ? BST_CHECKED : BST_UNCHECKED);
}

void DDX_Check(CDataExchange* dx, int id, DWORD& value) {
  // The value goes through an int in both directions; when controls are being filled, it comes
  // back unchanged.
  int state = static_cast<int>(value);
  DDX_Check(dx, id, state);
  value = static_cast<DWORD>(state);
}

CDialog::CDialog(UINT templateId) : templateId_(templateId) {}

CDialog::~CDialog() {
  // The controls go before the objects bound to them can ask for them.
  for (auto& control : controls_)
    if (control->bound) control->bound->Detach();
  // Each kept object detaches by looking up its control in this dialog, so they go while the list
  // still exists.
  temporaryItems_.clear();
}

bool CDialog::CreateWindowFromTemplate() {
  const DialogTemplate* t = GetTemplate();
  if (!t) return false;
  controls_.clear();
  temporaryItems_.clear();
  // Set before the controls are made, because AddControl refuses to work without a window.
  hasWindow_ = true;
  caption_ = t->caption;
  RECT size = {0, 0, t->cx, t->cy};
  MapDialogRect(&size);
  clientSize_ = {size.right, size.bottom};
  for (const DialogItemTemplate& item : t->items) {
    // Templates store a position and a size, while a RECT needs edges: x 10 and cx 50 give left 10
    // and right 60, still in dialog units.
    RECT rect = {item.x, item.y, item.x + item.cx, item.y + item.cy};
    MapDialogRect(&rect);
    AddControl(item, rect);
  }
  // The focus starts on the first enabled, visible tab stop in template order, or stays 0 when
  // there is none. It is stored directly, so no focus notification is sent while the window is
  // being built.
  focusId_ = 0;
  for (const auto& control : controls_)
    if ((control->style & WS_TABSTOP) && control->enabled && control->visible) {
      focusId_ = control->id;
      break;
    }
  return true;
}

void CDialog::DestroyWindow() {
  if (!hasWindow_) return;
  // Runs while the controls still exist, so a handler can read their last state. Calling
  // DestroyWindow again does nothing.
  OnDestroy();
  // Detaching needs the list to find each control. Afterwards the bound objects have no dialog,
  // and their calls fall back to default results.
  for (auto& control : controls_)
    if (control->bound) control->bound->Detach();
  controls_.clear();
  temporaryItems_.clear();
  hasWindow_ = false;
}

DialogBaseUnits CDialog::GetBaseUnits() const {
  const DialogTemplate* t = GetTemplate();
  return BaseUnitsOfFont(t ? t->pointSize : 8);
}

void CDialog::MapDialogRect(RECT* rect) const {
  if (rect) *rect = DialogUnitsToPixels(*rect, GetBaseUnits());
}

bool CDialog::Open() {
  if (!CreateWindowFromTemplate()) return false;
  // The result is ignored: the dialog counts as open whatever OnInitDialog returns.
  OnInitDialog();
  return true;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // The fields are filled before the dialog ends, since closing it discards the controls that hold
  // the values.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return TRUE;
}

// The low word of wParam is the control id and the high word is the notification code. The first
// handler that accepts the command ends the search, so a derived dialog can take over OK or Cancel
// by returning true from OnControlNotify.
BOOL CDialog::OnCommand(WPARAM wParam, LPARAM) {
  const WORD id = LOWORD(static_cast<DWORD>(wParam));
  const WORD code = HIWORD(static_cast<DWORD>(wParam));
  if (DialogControl* control = FindControl(id))
    if (control->bound && control->bound->OnReflectedCommand(code)) return TRUE;
  if (OnControlNotify(id, code)) return TRUE;
  if (code == BN_CLICKED && id == IDOK) {
    OnOK();
    return TRUE;
  }
  if (code == BN_CLICKED && id == IDCANCEL) {
    OnCancel();
    return TRUE;
  }
  return FALSE;
}

DialogControl* CDialog::FindControl(int id) {
  for (auto& control : controls_)
    if (control->id == id) return control.get();
  return nullptr;
}

const DialogControl* CDialog::FindControl(int id) const {
  for (const auto& control : controls_)
    if (control->id == id) return control.get();
  return nullptr;
}

DialogControl* CDialog::AddControl(const DialogItemTemplate& item, const RECT& pixels) {
  if (!hasWindow_) return nullptr;
  auto control = std::make_unique<DialogControl>();
  control->id = item.id;
  control->className = item.className;
  control->style = item.style;
  control->kind = ControlKindOf(item.className, item.style);
  control->text = item.text;
  control->rect = pixels;
  control->visible = (item.style & WS_VISIBLE) != 0;
  control->enabled = (item.style & WS_DISABLED) == 0;
  // The list owns controls through pointers, so a returned DialogControl stays at its address when
  // later additions make the vector grow.
  controls_.push_back(std::move(control));
  NotifyChanged();
  return controls_.back().get();
}

CDialogItem* CDialog::ItemObject(DialogControl& control) {
  if (control.bound) return control.bound;
  // An object made earlier for this id is reused, so repeated GetDlgItem calls return the same
  // pointer until the window is destroyed.
  for (auto& item : temporaryItems_)
    if (item->GetDlgCtrlID() == control.id) return item.get();
  temporaryItems_.push_back(std::make_unique<CDialogItem>());
  CDialogItem* item = temporaryItems_.back().get();
  item->Attach(this, control.id);
  // A kept object is no control's own: reflected notifications do not reach it.
  control.bound = nullptr;
  return item;
}

CDialogItem* CDialog::GetDlgItem(int id) {
  DialogControl* control = FindControl(id);
  return control ? ItemObject(*control) : nullptr;
}

// Both ends of the range are included. With 10, 12 and 11, control 11 is checked while 10 and 12
// are cleared; an id outside the range clears them all.
void CDialog::CheckRadioButton(int first, int last, int id) {
  for (auto& control : controls_)
    if (control->id >= first && control->id <= last) control->check = control->id == id ? BST_CHECKED : BST_UNCHECKED;
  NotifyChanged();
}

// Zero means that nothing in the range is checked.
int CDialog::GetCheckedRadioButton(int first, int last) const {
  for (const auto& control : controls_)
    if (control->id >= first && control->id <= last && control->check == BST_CHECKED) return control->id;
  return 0;
}

// Stores the state without sending a notification or clearing other radio buttons of the group.
void CDialog::CheckDlgButton(int id, int state) {
  if (DialogControl* control = FindControl(id)) {
    control->check = state;
    NotifyChanged();
  }
}

UINT CDialog::IsDlgButtonChecked(int id) const {
  const DialogControl* control = FindControl(id);
  return control ? static_cast<UINT>(control->check) : 0;
}

void CDialog::SetDlgItemText(int id, const char* text) {
  if (DialogControl* control = FindControl(id)) {
    control->text = text ? text : "";
    NotifyChanged();
  }
}

int CDialog::GetDlgItemText(int id, char* buffer, int size) const {
  const DialogControl* control = FindControl(id);
  return CopyWindowText(control ? control->text : std::string(), buffer, size);
}

void CDialog::GotoDlgCtrl(CDialogItem* item) {
  if (item) SetFocusId(item->GetDlgCtrlID());
}

// An id of 0 takes the focus away from every control.
void CDialog::SetFocusId(int id) {
  const int previous = focusId_;
  if (previous == id) return;
  // Stored before the notification, so an EN_KILLFOCUS handler sees the new focus, and setting
  // that same focus again returns at once.
  focusId_ = id;
  const DialogControl* old = FindControl(previous);
  if (old && old->kind == ControlKind::Edit) Notify(previous, EN_KILLFOCUS);
  NotifyChanged();
}

int CDialog::MessageBox(const char* text, const char* caption, UINT type) {
  return MessageBoxA(GetScreenWindow(), text, caption, type);
}

void CDialog::DrawOwnerItem(int id, HDC dc) {
  DialogControl* control = FindControl(id);
  if (!control || control->kind != ControlKind::OwnerDrawButton) return;
  DRAWITEMSTRUCT draw;
  draw.CtlType = ODT_BUTTON;
  draw.CtlID = static_cast<UINT>(id);
  draw.itemAction = ODA_DRAWENTIRE;
  draw.hDC = dc;
  // The item draws in its own coordinates: a control from (20, 30) to (95, 53) gets the rectangle
  // 0, 0, 75, 23.
  draw.rcItem = {0, 0, control->rect.right - control->rect.left, control->rect.bottom - control->rect.top};
  OnDrawItem(id, &draw);
}

void CDialog::Notify(int id, WORD code) { OnCommand(MAKEWPARAM(static_cast<WORD>(id), code), 0); }

// Auto radio buttons: the group runs from the control with WS_GROUP at or
// before this one up to the next control that starts a group.
void CDialog::CheckRadioInGroup(DialogControl& clicked) {
  // Take radio buttons A, B and C followed by button D, where A and D have WS_GROUP. Clicking C
  // walks back to A and forward to D, which is left out, so A and B are cleared and C is checked.
  auto at = std::find_if(controls_.begin(), controls_.end(), [&](const auto& c) { return c.get() == &clicked; });
  auto first = at;
  while (first != controls_.begin() && !((*first)->style & WS_GROUP)) --first;
  auto last = at + 1;
  while (last != controls_.end() && !((*last)->style & WS_GROUP)) ++last;
  for (auto it = first; it != last; ++it)
    if ((*it)->kind == ControlKind::RadioButton && ((*it)->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
      (*it)->check = it->get() == &clicked ? BST_CHECKED : BST_UNCHECKED;
}

// Only the automatic styles change their own check state, and only on a single click. For other
// buttons the state is left to the dialog's handler.
std::string CDialog::ClickButton(DialogControl& control, WORD code) {
  if (!IsButtonKind(control.kind)) return "not a button";
  if (code == BN_CLICKED) {
    if (control.kind == ControlKind::RadioButton && (control.style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
      CheckRadioInGroup(control);
    if (control.kind == ControlKind::CheckBox && (control.style & BS_TYPEMASK) == BS_AUTOCHECKBOX)
      control.check = control.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  }
  // Moving the focus first lets an edit box being left send EN_KILLFOCUS before the click is
  // handled.
  SetFocusId(control.id);
  NotifyChanged();
  Notify(control.id, code);
  return {};
}

// An empty result means the action was carried out or deliberately ignored; other results say why
// it was refused.
std::string CDialog::Perform(const DialogAction& action) {
  using Verb = DialogAction::Verb;
  if (action.verb == Verb::Ok || action.verb == Verb::Cancel) {
    const int id = action.verb == Verb::Ok ? IDOK : IDCANCEL;
    DialogControl* button = FindControl(id);
    // A disabled button blocks the action, but a missing one does not: OK and Cancel still reach
    // OnCommand in a dialog that has no such button.
    if (button && !button->enabled) return {};
    Notify(id, BN_CLICKED);
    return {};
  }
  if (action.verb == Verb::Folder) return ChooseFolder(action.text);
  if (action.verb == Verb::Tab || action.verb == Verb::Apply) return "not a property sheet";
  DialogControl* control = FindControl(action.id);
  if (!control) return DialogActionError(action, "no such control");
  // What the player cannot reach does nothing.
  if (!control->enabled || !control->visible) {
    TraceLine("dialog: control " + std::to_string(action.id) + " is disabled or hidden");
    return {};
  }
  switch (action.verb) {
    case Verb::Click: return ClickButton(*control, BN_CLICKED);
    case Verb::DoubleClick: return ClickButton(*control, BN_DOUBLECLICKED);
    case Verb::Check:
      if (control->kind != ControlKind::CheckBox && control->kind != ControlKind::RadioButton)
        return DialogActionError(action, "not a check box or radio button");
      // A click toggles an automatic check box, so it is sent only when the wanted state differs;
      // asking twice for checked must not clear it.
      if ((control->check == BST_CHECKED) == (action.value != 0)) return {};
      if (control->kind == ControlKind::RadioButton && action.value == 0) return DialogActionError(action, "a radio button is cleared by choosing another");
      return ClickButton(*control, BN_CLICKED);
    case Verb::Slider: {
      if (control->kind != ControlKind::Trackbar) return DialogActionError(action, "not a trackbar");
      // The inner max keeps the upper bound from falling below the lower one, which std::clamp
      // requires. With a range of 0 to 100, a value of 150 becomes 100.
      control->position = std::clamp(action.value, control->rangeMin, std::max(control->rangeMin, control->rangeMax));
      SetFocusId(control->id);
      NotifyChanged();
      CDialogItem* bar = ItemObject(*control);
      // A handler gets the final position first and then the end of tracking, as after a drag.
      OnHScroll(TB_THUMBPOSITION, static_cast<UINT>(control->position), bar);
      OnHScroll(TB_ENDTRACK, 0, bar);
      return {};
    }
    case Verb::Select:
      if (control->kind != ControlKind::ListBox && control->kind != ControlKind::ComboBox)
        return DialogActionError(action, "not a list");
      if (action.value < 0 || action.value >= static_cast<int>(control->items.size()))
        return DialogActionError(action, "no item " + std::to_string(action.value));
      control->selection = action.value;
      NotifyChanged();
      // Serves combo boxes too, as CBN_SELCHANGE has the same value as LBN_SELCHANGE.
      Notify(control->id, LBN_SELCHANGE);
      return {};
    case Verb::Text:
      if (control->kind != ControlKind::Edit) return DialogActionError(action, "not an edit box");
      if (control->style & ES_READONLY) return {};
      // Actions carry UTF-8, while control text is kept in the text code page.
      control->text = ConvertFromUtf8(GetTextCodePage(), action.text);
      // The box has to hold the focus here so that dropping it below raises EN_KILLFOCUS after
      // EN_CHANGE.
      SetFocusId(control->id);
      NotifyChanged();
      Notify(control->id, EN_CHANGE);
      // The player leaves the box when the typing is done.
      SetFocusId(0);
      return {};
    default: return DialogActionError(action, "not understood");
  }
}
