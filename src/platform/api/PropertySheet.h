// The framework's property sheet and its pages. A page's window is made at
// its first activation. OK sends KILLACTIVE to the active page, then APPLY
// to every page made so far, in order (a page's OnApply runs its OnOK), and
// closes the sheet with IDOK unless a page ended it with its own code; Apply
// does the same and stays open, and is enabled only while a page is
// modified; Cancel resets every page made so far (OnReset runs OnCancel).
#pragma once

#include <string>
#include <vector>

#include "platform/api/Dialog.h"

class CPropertySheet;

constexpr DWORD PSP_USETITLE = 0x0008;

struct PROPSHEETPAGEA {
  DWORD dwFlags = 0;
  const char* pszTitle = nullptr;
};

class CPropertyPage : public CDialog {
 public:
  explicit CPropertyPage(UINT templateId = 0, UINT captionId = 0);

  // The first activation only marks the page as shown (OnInitDialog has
  // exchanged the data); later ones exchange the data into the controls.
  virtual BOOL OnSetActive();
  // Takes the data out of the controls.
  virtual BOOL OnKillActive();
  virtual BOOL OnApply();
  virtual void OnReset();
  void OnOK() override {}
  void OnCancel() override {}
  // A page's OK and Cancel are the sheet's.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  void SetModified(BOOL changed = TRUE);
  bool IsModified() const { return modified_; }
  CPropertySheet* GetParentSheet() const { return sheet_; }
  // The tab title: the template's caption unless PSP_USETITLE gives one.
  std::string GetTitle() const;

  PROPSHEETPAGEA m_psp;

 private:
  friend class CPropertySheet;
  CPropertySheet* sheet_ = nullptr;
  bool modified_ = false;
  bool firstSetActive_ = true;
};

class CPropertySheet : public CDialogBase {
 public:
  explicit CPropertySheet(const char* caption = nullptr, void* parent = nullptr, UINT selectPage = 0);
  ~CPropertySheet() override;

  virtual INT_PTR DoModal() { return RunModal(); }
  // The start page is made and activated.
  virtual BOOL OnInitDialog();

  void AddPage(CPropertyPage* page);
  void RemovePage(CPropertyPage* page);
  void RemovePage(int index);
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetPageIndex(const CPropertyPage* page) const;
  int GetActiveIndex() const { return active_; }
  CPropertyPage* GetActivePage() const { return GetPage(active_); }
  // Before the sheet runs: the start page; while it runs: KILLACTIVE to the
  // current page (which may refuse) and SETACTIVE to the new one.
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
  void SetTitle(const char* title) { caption_ = title ? title : ""; }
  std::string Caption() const override { return caption_; }
  bool HasWindow() const { return hasWindow_; }

  // TCM_SETITEMA with TCIF_TEXT: the text of tab i.
  void SetTabText(int index, const char* text);
  std::string GetTabText(int index) const;
  void SetTopmost(bool topmost) { topmost_ = topmost; }
  bool IsTopmost() const { return topmost_; }
  bool IsApplyEnabled() const;
  // The sheet's own buttons.
  void PressOk();
  void PressApply();
  void PressCancel();

  std::string Perform(const DialogAction& action) override;

 protected:
  bool Open() override;
  void Close() override;

 private:
  friend class CPropertyPage;
  bool ActivatePage(int index);
  bool ApplyPages();

  std::string caption_;
  std::vector<CPropertyPage*> pages_;
  std::vector<std::string> tabTexts_;
  int active_ = 0;
  bool hasWindow_ = false;
  bool topmost_ = false;
};
