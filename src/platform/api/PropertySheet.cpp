/*
 * Runs a tabbed dialog over pages that it points to but does not own. ActivatePage makes a page's
 * window on demand, and HasWindow then decides which pages take part in OK, Apply and Cancel. Page
 * changes and applying both first ask the active page through OnKillActive, whose refusal stops
 * them. Pages report edits through SetModified, and the sheet derives the state of its Apply
 * button from their flags.
 */
#include "platform/api/PropertySheet.h"

#include <algorithm>

CPropertyPage::CPropertyPage(UINT templateId, UINT) : CDialog(templateId) {}

BOOL CPropertyPage::OnSetActive() {
  if (firstSetActive_) firstSetActive_ = false;
  else UpdateData(FALSE);
  return TRUE;
}

// A failed exchange returns FALSE, which keeps the user on this page and stops OK and Apply.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

BOOL CPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const WORD id = LOWORD(static_cast<DWORD>(wParam));
  if (id == IDOK || id == IDCANCEL) {
    // A button with one of these ids is still reported, to its bound control first and then to
    // OnControlNotify, but it does not reach CDialog's own handling.
    if (DialogControl* control = FindControl(id))
      if (control->bound && control->bound->OnReflectedCommand(HIWORD(static_cast<DWORD>(wParam)))) return TRUE;
    return OnControlNotify(id, HIWORD(static_cast<DWORD>(wParam))) ? TRUE : FALSE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CPropertyPage::SetModified(BOOL changed) {
  modified_ = changed != FALSE;
  if (sheet_) sheet_->NotifyChanged();
}

std::string CPropertyPage::GetTitle() const {
  if ((m_psp.dwFlags & PSP_USETITLE) && m_psp.pszTitle) return m_psp.pszTitle;
  const DialogTemplate* t = GetTemplate();
  return t ? t->caption : std::string();
}

// ---- CPropertySheet -------------------------------------------------------------

CPropertySheet::CPropertySheet(const char* caption, void*, UINT selectPage)
    : caption_(caption ? caption : ""), active_(static_cast<int>(selectPage)) {}

CPropertySheet::~CPropertySheet() = default;

// The sheet stores the bare pointer, so the page must stay alive while it is listed. The title is
// read now; a later change to m_psp does not reach the tab.
void CPropertySheet::AddPage(CPropertyPage* page) {
  if (!page) return;
  page->sheet_ = this;
  pages_.push_back(page);
  tabTexts_.push_back(page->GetTitle());
}

void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

void CPropertySheet::RemovePage(int index) {
  if (index < 0 || index >= GetPageCount()) return;
  CPropertyPage* page = pages_[static_cast<size_t>(index)];
  page->DestroyWindow();
  page->sheet_ = nullptr;
  pages_.erase(pages_.begin() + index);
  tabTexts_.erase(tabTexts_.begin() + index);
  // Removing page 0 while 2 is active gives 1, still the same page. Removing the active last page
  // selects the one before it, and an emptied sheet stays at 0. Removing an active page in the
  // middle leaves the index, which then names the page that followed.
  if (active_ > index || active_ >= GetPageCount()) active_ = std::max(0, active_ - 1);
  NotifyChanged();
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

bool CPropertySheet::ActivatePage(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page) return false;
  active_ = index;
  if (!page->HasWindow()) {
    if (!page->CreateWindowFromTemplate()) return false;
    // A page made again after Close goes through OnInitDialog again, so its next OnSetActive must
    // once more count as the first.
    page->firstSetActive_ = true;
    page->OnInitDialog();
  }
  page->OnSetActive();
  NotifyChanged();
  return true;
}

BOOL CPropertySheet::SetActivePage(int index) {
  if (!GetPage(index)) return FALSE;
  if (!hasWindow_) {
    active_ = index;
    return TRUE;
  }
  // The window check matters after RemovePage: the active index may then name a page that has not
  // been made, and it still has to be activated.
  if (index == active_ && GetActivePage()->HasWindow()) return TRUE;
  if (CPropertyPage* current = GetActivePage())
    if (current->HasWindow() && !current->OnKillActive()) return FALSE;
  return ActivatePage(index) ? TRUE : FALSE;
}

BOOL CPropertySheet::OnInitDialog() {
  if (pages_.empty()) return TRUE;
  // The constructor takes its start index unchecked; one that names no page falls back to the
  // first.
  if (!GetPage(active_)) active_ = 0;
  ActivatePage(active_);
  return TRUE;
}

bool CPropertySheet::Open() {
  hasWindow_ = true;
  OnInitDialog();
  return true;
}

// Pages are destroyed with the sheet's window.
void CPropertySheet::Close() {
  if (!hasWindow_) return;
  for (CPropertyPage* page : pages_) page->DestroyWindow();
  hasWindow_ = false;
}

void CPropertySheet::SetTabText(int index, const char* text) {
  if (index < 0 || index >= GetPageCount()) return;
  tabTexts_[static_cast<size_t>(index)] = text ? text : "";
  NotifyChanged();
}

std::string CPropertySheet::GetTabText(int index) const {
  return index >= 0 && index < GetPageCount() ? tabTexts_[static_cast<size_t>(index)] : std::string();
}

bool CPropertySheet::IsApplyEnabled() const {
  return std::any_of(pages_.begin(), pages_.end(), [](const CPropertyPage* p) { return p->IsModified(); });
}

// KILLACTIVE to the active page, then APPLY to each page made so far; false
// when a page refused.
bool CPropertySheet::ApplyPages() {
  if (CPropertyPage* current = GetActivePage())
    if (current->HasWindow() && !current->OnKillActive()) return false;
  // HasEnded is tested before each page because an OnApply may end the sheet itself; the pages
  // after it are then not asked.
  for (size_t i = 0; i < pages_.size() && !HasEnded(); ++i) {
    CPropertyPage* page = pages_[i];
    if (page->HasWindow() && !page->OnApply()) return false;
  }
  // Reached only when no page refused. After a refusal the flags stay set, so Apply remains
  // enabled, although earlier pages have already applied.
  for (CPropertyPage* page : pages_) page->modified_ = false;
  NotifyChanged();
  return true;
}

void CPropertySheet::PressOk() {
  // The second test keeps the result of a page that ended the sheet during ApplyPages from being
  // replaced by IDOK.
  if (ApplyPages() && !HasEnded()) EndDialog(IDOK);
}

void CPropertySheet::PressApply() {
  if (!IsApplyEnabled()) return;
  ApplyPages();
}

void CPropertySheet::PressCancel() {
  for (CPropertyPage* page : pages_)
    if (page->HasWindow()) page->OnReset();
  if (!HasEnded()) EndDialog(IDCANCEL);
}

// Returns an empty string when the action was handled here, or a message saying why it cannot
// apply. Verbs that are not the sheet's own go to the active page.
std::string CPropertySheet::Perform(const DialogAction& action) {
  using Verb = DialogAction::Verb;
  switch (action.verb) {
    case Verb::Ok: PressOk(); return {};
    case Verb::Apply: PressApply(); return {};
    case Verb::Cancel: PressCancel(); return {};
    case Verb::Tab:
      if (!GetPage(action.value)) return "no tab " + std::to_string(action.value);
      SetActivePage(action.value);
      return {};
    case Verb::Folder: return "not a folder picker";
    default: break;
  }
  CPropertyPage* page = GetActivePage();
  if (!page) return "the sheet has no page";
  return page->Perform(action);
}
