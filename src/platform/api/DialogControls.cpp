/*
 * Gives control objects access to the state a dialog keeps for its controls. An object stores just
 * a dialog and an id, and each call looks the control up again through Control(), so once the
 * control is gone, setters do nothing and getters return a default. Attach and Detach keep the
 * control's back pointer in step with the object. Changes that affect what is shown usually end in
 * NotifyChanged on the dialog, and setters called by the program send no command notification.
 */
#include "platform/api/DialogControls.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/api/Dialog.h"
#include "platform/api/Window.h"

ControlKind ControlKindOf(const std::string& className, DWORD style) {
  // Class names are compared without regard to case.
  auto is = [&](const char* name) { return strcasecmp(className.c_str(), name) == 0; };
  if (is("BUTTON")) {
    // The button type is a number in the low bits, not a set of flags, so it is masked out and
    // compared whole: style 0x50010003 has type 3, BS_AUTOCHECKBOX, and becomes a CheckBox.
    switch (style & BS_TYPEMASK) {
      case BS_DEFPUSHBUTTON: return ControlKind::DefaultButton;
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX: return ControlKind::CheckBox;
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON: return ControlKind::RadioButton;
      case BS_GROUPBOX: return ControlKind::GroupBox;
      case BS_OWNERDRAW: return ControlKind::OwnerDrawButton;
      default: return ControlKind::PushButton;
    }
  }
  if (is("STATIC")) return (style & SS_TYPEMASK) >= 0x0E ? ControlKind::Frame : ControlKind::Static;
  if (is("msctls_trackbar32")) return ControlKind::Trackbar;
  if (is("EDIT")) return ControlKind::Edit;
  if (is("LISTBOX")) return ControlKind::ListBox;
  if (is("COMBOBOX")) return ControlKind::ComboBox;
  // An unknown class is treated as static text.
  return ControlKind::Static;
}

int CopyWindowText(const std::string& text, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // One byte is kept for the terminator: "Volume" into a buffer of 4 stores "Vol" and returns 3.
  const int length = std::min(static_cast<int>(text.size()), size - 1);
  std::memcpy(buffer, text.data(), static_cast<size_t>(length));
  buffer[length] = '\0';
  return length;
}

// A group box has the BUTTON class but cannot be clicked, so it does not count.
bool IsButtonKind(ControlKind kind) {
  return kind == ControlKind::PushButton || kind == ControlKind::DefaultButton ||
         kind == ControlKind::OwnerDrawButton || kind == ControlKind::CheckBox || kind == ControlKind::RadioButton;
}

// ---- CDialogItem ----------------------------------------------------------------

CDialogItem::~CDialogItem() { Detach(); }

void CDialogItem::Attach(CDialog* dialog, WORD id) {
  // Releases the previous control first, or it would keep pointing at this object.
  Detach();
  dialog_ = dialog;
  id_ = id;
  if (DialogControl* control = Control()) control->bound = this;
}

void CDialogItem::Detach() {
  // Another object may have taken over the control since, and its binding must survive.
  if (DialogControl* control = Control())
    if (control->bound == this) control->bound = nullptr;
  dialog_ = nullptr;
  id_ = 0;
}

BOOL CDialogItem::CreateControl(const char* className, const char* text, DWORD style, const RECT& rect,
                                CDialog* parent, UINT id) {
  if (!parent) return FALSE;
  DialogItemTemplate item;
  item.id = static_cast<WORD>(id);
  item.className = className;
  item.style = style;
  item.text = text ? text : "";
  // Fails when the parent has no window yet. The control has to be in the parent's list before
  // Attach can find it.
  if (!parent->AddControl(item, rect)) return FALSE;
  Attach(parent, item.id);
  return TRUE;
}

DialogControl* CDialogItem::Control() const { return dialog_ ? dialog_->FindControl(id_) : nullptr; }

// Returns whether the control was disabled before, the opposite sense to ShowWindow, which returns
// whether it was visible.
BOOL CDialogItem::EnableWindow(BOOL enable) {
  DialogControl* c = Control();
  if (!c) return FALSE;
  const BOOL wasDisabled = c->enabled ? FALSE : TRUE;
  c->enabled = enable != FALSE;
  dialog_->NotifyChanged();
  return wasDisabled;
}

BOOL CDialogItem::IsWindowEnabled() const {
  const DialogControl* c = Control();
  return c && c->enabled ? TRUE : FALSE;
}

BOOL CDialogItem::ShowWindow(int command) {
  DialogControl* c = Control();
  if (!c) return FALSE;
  const BOOL wasVisible = c->visible ? TRUE : FALSE;
  // Every command other than SW_HIDE shows the control.
  c->visible = command != SW_HIDE;
  dialog_->NotifyChanged();
  return wasVisible;
}

BOOL CDialogItem::IsWindowVisible() const {
  const DialogControl* c = Control();
  return c && c->visible ? TRUE : FALSE;
}

void CDialogItem::MoveWindow(int x, int y, int width, int height, BOOL) {
  MoveWindow(RECT{x, y, x + width, y + height});
}

void CDialogItem::MoveWindow(const RECT& rect, BOOL) {
  DialogControl* c = Control();
  if (!c) return;
  c->rect = rect;
  dialog_->NotifyChanged();
}

// Returns the stored rectangle, in the same coordinates that MoveWindow takes.
void CDialogItem::GetWindowRect(RECT* rect) const {
  if (!rect) return;
  const DialogControl* c = Control();
  *rect = c ? c->rect : RECT{};
}

void CDialogItem::GetClientRect(RECT* rect) const {
  if (!rect) return;
  const DialogControl* c = Control();
  *rect = c ? RECT{0, 0, c->rect.right - c->rect.left, c->rect.bottom - c->rect.top} : RECT{};
}

void CDialogItem::SetWindowText(const char* text) {
  DialogControl* c = Control();
  if (!c) return;
  c->text = text ? text : "";
  dialog_->NotifyChanged();
}

std::string CDialogItem::GetWindowText() const {
  const DialogControl* c = Control();
  return c ? c->text : std::string();
}

int CDialogItem::GetWindowText(char* buffer, int size) const { return CopyWindowText(GetWindowText(), buffer, size); }

DWORD CDialogItem::GetStyle() const {
  const DialogControl* c = Control();
  return c ? c->style : 0;
}

void CDialogItem::ModifyStyle(DWORD remove, DWORD add) {
  // Bits are removed before others are added, so a bit in both sets ends up set. The kind, visible
  // and enabled fields were derived when the control was made and do not follow the style.
  if (DialogControl* c = Control()) c->style = (c->style & ~remove) | add;
}

void CDialogItem::SetFont(HFONT font, BOOL) {
  if (DialogControl* c = Control()) c->font = font;
}

void CDialogItem::SetFocus() {
  // Goes through the dialog so that an edit box losing the focus is told.
  if (Control()) dialog_->SetFocusId(id_);
}

void CDialogItem::Invalidate(BOOL) {
  if (Control()) dialog_->NotifyChanged();
}

// ---- The control classes ------------------------------------------------------

int CButton::GetCheck() const {
  const DialogControl* c = Control();
  return c ? c->check : BST_UNCHECKED;
}

void CButton::SetCheck(int state) {
  DialogControl* c = Control();
  if (!c) return;
  c->check = state;
  GetParentDialog()->NotifyChanged();
}

void CSliderCtrl::SetRange(int minimum, int maximum, BOOL) {
  DialogControl* c = Control();
  if (!c) return;
  c->rangeMin = minimum;
  c->rangeMax = maximum;
  // The position is pulled into the new range: 80 becomes 50 when the range shrinks to 0 to 50. If
  // the maximum lies below the minimum, the position settles on the minimum.
  c->position = std::clamp(c->position, minimum, std::max(minimum, maximum));
}

// Changes one end and keeps the other, so raising the minimum above the old maximum moves the
// position to the new minimum.
void CSliderCtrl::SetRangeMin(int minimum, BOOL redraw) {
  if (DialogControl* c = Control()) SetRange(minimum, c->rangeMax, redraw);
}

void CSliderCtrl::SetRangeMax(int maximum, BOOL redraw) {
  if (DialogControl* c = Control()) SetRange(c->rangeMin, maximum, redraw);
}

int CSliderCtrl::GetRangeMin() const {
  const DialogControl* c = Control();
  return c ? c->rangeMin : 0;
}

int CSliderCtrl::GetRangeMax() const {
  const DialogControl* c = Control();
  return c ? c->rangeMax : 0;
}

void CSliderCtrl::SetPos(int position) {
  DialogControl* c = Control();
  if (!c) return;
  c->position = std::clamp(position, c->rangeMin, std::max(c->rangeMin, c->rangeMax));
  GetParentDialog()->NotifyChanged();
}

int CSliderCtrl::GetPos() const {
  const DialogControl* c = Control();
  return c ? c->position : 0;
}

int CSliderCtrl::SetPageSize(int size) {
  DialogControl* c = Control();
  if (!c) return 0;
  const int old = c->pageSize;
  c->pageSize = size;
  return old;
}

int CSliderCtrl::GetPageSize() const {
  const DialogControl* c = Control();
  return c ? c->pageSize : 0;
}

void CSliderCtrl::SetTicFreq(int frequency) {
  if (DialogControl* c = Control()) c->ticFrequency = frequency;
}

BOOL CEdit::SetReadOnly(BOOL readOnly) {
  DialogControl* c = Control();
  if (!c) return FALSE;
  // The style bit is the only record of this state; the dialog tests it before accepting typed
  // text.
  c->style = readOnly ? (c->style | ES_READONLY) : (c->style & ~ES_READONLY);
  GetParentDialog()->NotifyChanged();
  return TRUE;
}

bool CEdit::IsReadOnly() const { return (GetStyle() & ES_READONLY) != 0; }

// Items keep the order in which they were added; the result is the new item's index.
int CListBox::AddString(const char* text) {
  DialogControl* c = Control();
  if (!c) return -1;
  c->items.push_back(text ? text : "");
  GetParentDialog()->NotifyChanged();
  return static_cast<int>(c->items.size()) - 1;
}

void CListBox::ResetContent() {
  DialogControl* c = Control();
  if (!c) return;
  c->items.clear();
  // The selection is an index into the items, so it cannot outlive them.
  c->selection = -1;
  GetParentDialog()->NotifyChanged();
}

int CListBox::GetCount() const {
  const DialogControl* c = Control();
  return c ? static_cast<int>(c->items.size()) : 0;
}

int CListBox::GetCurSel() const {
  const DialogControl* c = Control();
  return c ? c->selection : -1;
}

int CListBox::SetCurSel(int index) {
  DialogControl* c = Control();
  if (!c) return -1;
  // An index outside the list clears the selection: with three items, 3 gives -1.
  c->selection = index >= 0 && index < static_cast<int>(c->items.size()) ? index : -1;
  GetParentDialog()->NotifyChanged();
  return c->selection;
}

std::string CListBox::GetText(int index) const {
  const DialogControl* c = Control();
  // A bad index gives the same empty string as an item without text.
  if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return {};
  return c->items[static_cast<size_t>(index)];
}
