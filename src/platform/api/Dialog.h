// The framework's dialog: a window built from a template with its controls,
// run modally or (as a property page) inside a sheet. The model holds every
// control's state; the presenter only shows it and reports the user's
// actions back through Perform, which turns them into the notifications a
// dialog receives (WM_COMMAND, WM_HSCROLL).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/api/DialogControls.h"
#include "platform/api/DialogModal.h"
#include "platform/api/DialogTemplate.h"
#include "platform/api/MessageBox.h"

class CDialog;

// The framework's data exchange between a dialog's controls and its fields.
class CDataExchange {
 public:
  CDataExchange(CDialog* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
  BOOL m_bSaveAndValidate;
  CDialog* m_pDlgWnd;
};

void DDX_Control(CDataExchange* dx, int id, CDialogItem& item);
// The check state of a button and a field (0 or 1; other values check it).
void DDX_Check(CDataExchange* dx, int id, DWORD& value);
void DDX_Check(CDataExchange* dx, int id, int& value);

class CDialog : public CDialogBase {
 public:
  explicit CDialog(UINT templateId = 0);
  ~CDialog() override;

  virtual INT_PTR DoModal() { return RunModal(); }

  // The window: made from the template with its controls (no notification
  // yet); OnInitDialog is the caller's next step. False without a template.
  bool CreateWindowFromTemplate();
  bool HasWindow() const { return hasWindow_; }
  // WM_DESTROY (OnDestroy), then the controls go.
  void DestroyWindow();
  UINT GetTemplateId() const { return templateId_; }
  const DialogTemplate* GetTemplate() const { return FindDialogTemplate(templateId_); }

  std::string Caption() const override { return caption_; }
  void SetWindowText(const char* text) { caption_ = text ? text : ""; }
  // The client area in pixels (the template's size through its font).
  SIZE GetClientSize() const { return clientSize_; }
  DialogBaseUnits GetBaseUnits() const;
  // Dialog units of the template's font to pixels.
  void MapDialogRect(RECT* rect) const;

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange*) {}
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  // WM_COMMAND: reflected to the control's object first, then the dialog's
  // own handlers (OnControlNotify), then OK and Cancel.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // A derived dialog's message map for control notifications; true when handled.
  virtual bool OnControlNotify(WORD, WORD) { return false; }
  virtual void OnHScroll(UINT, UINT, CDialogItem*) {}
  virtual void OnDrawItem(int, DRAWITEMSTRUCT*) {}
  virtual void OnDestroy() {}

  // Controls by id; null when the dialog has none of that id.
  DialogControl* FindControl(int id);
  const DialogControl* FindControl(int id) const;
  const std::vector<std::unique_ptr<DialogControl>>& Controls() const { return controls_; }
  // Adds a control (rectangle in pixels) to the window; null without a window.
  DialogControl* AddControl(const DialogItemTemplate& item, const RECT& pixels);
  // A control object of the id (the bound one, or one the dialog keeps), or null.
  CDialogItem* GetDlgItem(int id);
  void CheckRadioButton(int first, int last, int id);
  int GetCheckedRadioButton(int first, int last) const;
  void CheckDlgButton(int id, int state);
  UINT IsDlgButtonChecked(int id) const;
  void SetDlgItemText(int id, const char* text);
  int GetDlgItemText(int id, char* buffer, int size) const;
  // WM_NEXTDLGCTL with a control: the focus moves to it.
  void GotoDlgCtrl(CDialogItem* item);
  int GetFocusId() const { return focusId_; }
  void SetFocusId(int id);
  void SetFont(HFONT font) { font_ = font; }
  HFONT GetFont() const { return font_; }
  int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);
  // SetWindowPos with the topmost band.
  void SetTopmost(bool topmost) { topmost_ = topmost; }
  bool IsTopmost() const { return topmost_; }

  // The user's actions on this dialog's controls.
  std::string Perform(const DialogAction& action) override;
  // The owner-drawn control draws itself into the device context.
  void DrawOwnerItem(int id, HDC dc);

 protected:
  bool Open() override;
  void Close() override { DestroyWindow(); }
  // The folder picker's answer; other dialogs take none.
  virtual std::string ChooseFolder(const std::string&) { return "not a folder picker"; }

 private:
  std::string ClickButton(DialogControl& control, WORD code);
  void CheckRadioInGroup(DialogControl& control);
  void Notify(int id, WORD code);
  CDialogItem* ItemObject(DialogControl& control);

  UINT templateId_;
  bool hasWindow_ = false;
  std::string caption_;
  SIZE clientSize_;
  std::vector<std::unique_ptr<DialogControl>> controls_;
  std::vector<std::unique_ptr<CDialogItem>> temporaryItems_;
  int focusId_ = 0;
  HFONT font_ = nullptr;
  bool topmost_ = false;
};
