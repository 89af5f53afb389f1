/*
 * Builds a sheet that starts with the pages of both modes and opens on a suitable save slot. The
 * sheet lists raw page pointers while the two page arrays own the objects, and the present flags
 * record which pages are still listed. Pages should be removed before the dialog opens, since
 * OnInitDialog labels the tabs from those flags once and then picks the slot.
 */
#include "propsheets/VKTPSData.h"

#include "data/LanguageTable.h"
#include "data/ResourceIds.h"
#include "propsheets/SheetTemplates.h"

CVKTPSData::CVKTPSData(void* parent) : CPropertySheet(g_languageTable.propertySheetCaption, parent, 0) {
  RegisterSheetTemplates();
  const UINT pageTemplate = DialogResourceId(kDialogSaveLoadPage);
  const struct {
    std::array<BYTE, kPagesPerMode>& present;
    std::array<std::unique_ptr<CPPSaveLoadImg>, kPagesPerMode>& pages;
    BYTE mode;
  } modes[] = {{loadPresent, loadPages, CPPSaveLoadImg::kLoadPage}, {savePresent, savePages, CPPSaveLoadImg::kSavePage}};
  for (const auto& m : modes)
    for (int i = 0; i < kPagesPerMode; ++i) {
      m.present[static_cast<size_t>(i)] = 1;
      auto& page = m.pages[static_cast<size_t>(i)];
      page = std::make_unique<CPPSaveLoadImg>(pageTemplate);
      AddPage(page.get());
      page->pageIndex = static_cast<DWORD>(i);
      page->mode = m.mode;
    }
}

// The pages leave the sheet while they still exist, as the arrays owning them are destroyed after
// this body. The base class is named because this class's own RemovePage hides the overload taking
// an index.
CVKTPSData::~CVKTPSData() {
  while (GetPageCount() > 0) CPropertySheet::RemovePage(0);
}

void CVKTPSData::RemovePage(CPPSaveLoadImg* page) {
  for (int i = 0; i < kPagesPerMode; ++i) {
    if (loadPages[static_cast<size_t>(i)].get() == page) loadPresent[static_cast<size_t>(i)] = 0;
    if (savePages[static_cast<size_t>(i)].get() == page) savePresent[static_cast<size_t>(i)] = 0;
  }
  CPropertySheet::RemovePage(page);
}

int CVKTPSData::ChooseTargetSlot() const {
  int firstEmpty = -1, newest = -1;
  DWORD newestDate = 0, newestTime = 0;
  for (int slot = 0; slot < CSystemSaveFile::kSlotCount; ++slot) {
    const DWORD offset = g_systemSaveFile.GetEntry(slot);
    if (!offset) {
      if (firstEmpty < 0) firstEmpty = slot;
      continue;
    }
    SYSTEMTIME t;
    if (!g_systemSaveFile.ReadSlotTime(slot, t)) continue;
    // Packed so that a plain comparison orders dates: within a year, 7 May gives 5 * 256 + 7 =
    // 1287, above 30 April with 1054.
    const DWORD date = t.wYear * 65536u + t.wMonth * 256u + t.wDay;
    const DWORD time = t.wHour * 65536u + t.wMinute * 256u + t.wSecond;
    if (date > newestDate || (date == newestDate && time > newestTime)) {
      newest = slot;
      newestDate = date;
      newestTime = time;
    }
  }
  const auto* active = static_cast<const CPPSaveLoadImg*>(GetActivePage());
  if (active && active->mode == CPPSaveLoadImg::kSavePage && firstEmpty >= 0) return firstEmpty;
  return newest;
}

BOOL CVKTPSData::OnInitDialog() {
  const BOOL result = CPropertySheet::OnInitDialog();
  int tab = 0;
  for (const auto* list : {&loadPresent, &savePresent})
    for (BYTE present : *list)
      if (present) SetTabText(tab++, list == &loadPresent ? "   Load   " : "   Save   ");
  const int target = ChooseTargetSlot();
  if (target >= 0 && GetActivePage()) {
    // At ten slots per page, slot 23 lies two pages further on, and its radio there is 23 % 10 =
    // 3.
    SetActivePage(GetActiveIndex() + target / CPPSaveLoadImg::kSlotsPerPage);
    if (auto* page = static_cast<CPPSaveLoadImg*>(GetActivePage())) {
      if (page->selected >= 0 && page->selected < CPPSaveLoadImg::kSlotsPerPage)
        page->slotRadios[static_cast<size_t>(page->selected)].SetCheck(BST_UNCHECKED);
      const int k = target % CPPSaveLoadImg::kSlotsPerPage;
      page->ChooseSlot(k, true);
      page->slotRadios[static_cast<size_t>(k)].SetCheck(BST_CHECKED);
      page->slotRadios[static_cast<size_t>(k)].SetFocus();
    }
  }
  SetTopmost(true);
  return result;
}
