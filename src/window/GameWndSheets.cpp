// The property sheets and the screen-save dialog as the main window runs
// them: each is built just before it runs, modally, and deleted after.
#include <memory>

#include "data/LanguageTable.h"
#include "interpreter/OptionPageDef.h"
#include "interpreter/ScenarioInterpreter.h"
#include "interpreter/ScreenShotSettings.h"
#include "propsheets/ScreenSaveDialog.h"
#include "propsheets/VKTPropertySheetSystem.h"
#include "propsheets/VKTPSData.h"
#include "window/GameWnd.h"
#include "window/MainWindowPropSheetHost.h"

namespace {

CMainWindowPropSheetHost g_mainWindowPropSheetHost;

void InstallSheetHost() { SetPropSheetHost(&g_mainWindowPropSheetHost); }

}  // namespace

void CGameWnd::RunSettingsSheetDialog(int page) {
  InstallSheetHost();
  // openSheet owns the sheet, so one still held from an earlier call is deleted before the pointer
  // is overwritten.
  delete openSheet;
  openSheet = new CVKTPropertySheetSystem();
  openSheet->SetTitle(g_languageTable.settingsSheetTitle);
  openSheet->SetActivePage(page);
  // An option page stays only if the interpreter has a definition in the same slot. Without an
  // interpreter every option page goes, and this has to happen before DoModal shows the sheet.
  for (int slot = 0; slot < kOptionPages; ++slot)
    if (!interpreter || !interpreter->GetOptionPageDefs()[static_cast<size_t>(slot)])
      openSheet->RemovePage(openSheet->GetOptionPage(slot));
  openSheet->DoModal();
  delete openSheet;
  // Left dangling, the pointer would be deleted a second time by the next call.
  openSheet = nullptr;
}

// Each flag keeps its own group of pages: saving true with loading false leaves just savePages.
// The caller gets the result of DoModal cut to an int.
int CGameWnd::RunSaveLoadSheetDialog(bool saving, bool loading) {
  InstallSheetHost();
  CVKTPSData sheet(this);
  sheet.SetTitle(g_languageTable.saveLoadSheetTitle);
  for (int i = 0; i < CVKTPSData::kPagesPerMode; ++i) {
    if (!saving) sheet.RemovePage(sheet.savePages[static_cast<size_t>(i)].get());
    if (!loading) sheet.RemovePage(sheet.loadPages[static_cast<size_t>(i)].get());
  }
  return static_cast<int>(sheet.DoModal());
}

// The settings pointer is cast unchecked, so it must point to a ScreenShotSettings; null shows no
// dialog.
void CGameWnd::RunScreenSaveDialog(void* settings, const char* folder, CSurface* layer) {
  if (!settings) return;
  InstallSheetHost();
  CScreenSaveDialog dialog(this, folder, layer, *static_cast<const ScreenShotSettings*>(settings), graphicsSet);
  dialog.DoModal();
}
