// The controls of a dialog: their state in the dialog model, the styles and
// notifications the program uses, and the framework's control objects
// (CButton, CStatic, CSliderCtrl, CEdit, CListBox, CComboBox) that reach a
// control by its dialog and id. A control object whose dialog has no such
// control does nothing and answers 0.
#pragma once

#include <string>
#include <vector>

#include "platform/api/WinTypes.h"

class CDialog;
class CGdiFont;
using HFONT = CGdiFont*;

// Button styles (low four bits) and states.
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_CHECKBOX = 0x2;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_RADIOBUTTON = 0x4;
constexpr DWORD BS_GROUPBOX = 0x7;
constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
constexpr DWORD BS_OWNERDRAW = 0xB;
constexpr DWORD BS_TYPEMASK = 0xF;
constexpr DWORD BS_FLAT = 0x8000;
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
// Static styles.
constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_CENTER = 0x1;
constexpr DWORD SS_RIGHT = 0x2;
constexpr DWORD SS_ETCHEDFRAME = 0x12;
constexpr DWORD SS_TYPEMASK = 0x1F;
// Edit, list and combo styles used by the templates.
constexpr DWORD ES_AUTOHSCROLL = 0x80;
constexpr DWORD ES_READONLY = 0x800;
// Trackbar styles.
constexpr DWORD TBS_AUTOTICKS = 0x1;
// Window styles of controls.
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;

// Notification codes (high word of WM_COMMAND's wParam).
constexpr WORD BN_CLICKED = 0;
constexpr WORD BN_DOUBLECLICKED = 5;
constexpr WORD EN_SETFOCUS = 0x100;
constexpr WORD EN_KILLFOCUS = 0x200;
constexpr WORD EN_CHANGE = 0x300;
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;
constexpr WORD CBN_SELCHANGE = 1;
// WM_HSCROLL codes of a trackbar.
constexpr UINT TB_LINEUP = 0;
constexpr UINT TB_LINEDOWN = 1;
constexpr UINT TB_PAGEUP = 2;
constexpr UINT TB_PAGEDOWN = 3;
constexpr UINT TB_THUMBPOSITION = 4;
constexpr UINT TB_THUMBTRACK = 5;
constexpr UINT TB_TOP = 6;
constexpr UINT TB_BOTTOM = 7;
constexpr UINT TB_ENDTRACK = 8;

constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_NEXTDLGCTL = 0x0028;

enum class ControlKind {
  Static,
  Frame,  // an etched or other frame static
  PushButton,
  DefaultButton,
  OwnerDrawButton,
  CheckBox,
  RadioButton,
  GroupBox,
  Trackbar,
  Edit,
  ListBox,
  ComboBox,
};

// Copies text into a caller's buffer of `size` bytes, cut to fit and
// terminated; returns the characters copied.
int CopyWindowText(const std::string& text, char* buffer, int size);

// Which kind a template's class and style make.
ControlKind ControlKindOf(const std::string& className, DWORD style);
bool IsButtonKind(ControlKind kind);

class CDialogItem;

// One control of the model. Rectangles are pixels of the dialog's client area.
struct DialogControl {
  WORD id = 0;
  std::string className;
  DWORD style = 0;
  ControlKind kind = ControlKind::Static;
  std::string text;
  RECT rect;
  bool enabled = true;
  bool visible = true;
  int check = BST_UNCHECKED;
  // Trackbar: as Windows makes one, 0 to 100 with a page of 20.
  int rangeMin = 0, rangeMax = 100, position = 0, pageSize = 20, ticFrequency = 1;
  // List box and combo box.
  std::vector<std::string> items;
  int selection = -1;
  HFONT font = nullptr;
  CDialogItem* bound = nullptr;  // the control object bound to it, for reflected notifications
};

struct DRAWITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemAction = 0;
  UINT itemState = 0;
  HDC hDC = nullptr;
  RECT rcItem;
};
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 1;

// The framework's window object of one control.
class CDialogItem {
 public:
  CDialogItem() = default;
  virtual ~CDialogItem();
  CDialogItem(const CDialogItem&) = delete;
  CDialogItem& operator=(const CDialogItem&) = delete;

  // Binds the object to the dialog's control (DDX_Control, Create).
  void Attach(CDialog* dialog, WORD id);
  void Detach();
  // Makes a new control on the dialog and binds to it; false when the dialog has no window.
  BOOL CreateControl(const char* className, const char* text, DWORD style, const RECT& rect, CDialog* parent, UINT id);
  DialogControl* Control() const;
  bool IsBound() const { return Control() != nullptr; }
  int GetDlgCtrlID() const { return id_; }
  CDialog* GetParentDialog() const { return dialog_; }

  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(const RECT& rect, BOOL repaint = TRUE);
  // The control's rectangle in its dialog's client pixels (there is no desktop position).
  void GetWindowRect(RECT* rect) const;
  void GetClientRect(RECT* rect) const;
  void SetWindowText(const char* text);
  std::string GetWindowText() const;
  int GetWindowText(char* buffer, int size) const;
  DWORD GetStyle() const;
  // Removes and adds style bits.
  void ModifyStyle(DWORD remove, DWORD add);
  void SetFont(HFONT font, BOOL redraw = TRUE);
  void SetFocus();
  void Invalidate(BOOL erase = TRUE);

  // A notification the dialog reflects back to the control's object; true when it handled it.
  virtual bool OnReflectedCommand(WORD) { return false; }

 private:
  CDialog* dialog_ = nullptr;
  WORD id_ = 0;
};

class CButton : public CDialogItem {
 public:
  BOOL Create(const char* text, DWORD style, const RECT& rect, CDialog* parent, UINT id) {
    return CreateControl("BUTTON", text, style, rect, parent, id);
  }
  int GetCheck() const;
  void SetCheck(int state);
};

class CStatic : public CDialogItem {
 public:
  BOOL Create(const char* text, DWORD style, const RECT& rect, CDialog* parent, UINT id = 0xFFFF) {
    return CreateControl("STATIC", text, style, rect, parent, id);
  }
};

class CSliderCtrl : public CDialogItem {
 public:
  BOOL Create(DWORD style, const RECT& rect, CDialog* parent, UINT id) {
    return CreateControl("msctls_trackbar32", "", style, rect, parent, id);
  }
  void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
  void SetRangeMin(int minimum, BOOL redraw = FALSE);
  void SetRangeMax(int maximum, BOOL redraw = FALSE);
  int GetRangeMin() const;
  int GetRangeMax() const;
  // Clamped into the range, as the trackbar keeps it.
  void SetPos(int position);
  int GetPos() const;
  int SetPageSize(int size);
  int GetPageSize() const;
  void SetTicFreq(int frequency);
};

class CEdit : public CDialogItem {
 public:
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  bool IsReadOnly() const;
};

class CListBox : public CDialogItem {
 public:
  int AddString(const char* text);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  std::string GetText(int index) const;
};

class CComboBox : public CListBox {};
