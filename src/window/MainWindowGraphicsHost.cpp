/*
 * Gives the graphics code access to the interpreter's variables and the window's popups. With no
 * variable table, reads give 0 and writes are dropped.
 */
#include "window/MainWindowGraphicsHost.h"

#include "interpreter/ScenarioInterpreter.h"
#include "save/VariableTable.h"
#include "ui/message/MessageWindowSet.h"
#include "ui/message/PopupMessageWnd.h"
#include "window/GameWnd.h"

namespace {

CVariableTable* Variables() {
  CScenarioInterpreter* interpreter = g_gameWnd ? g_gameWnd->GetInterpreter() : nullptr;
  return interpreter ? interpreter->GetVariables() : nullptr;
}

}  // namespace

LONG CMainWindowGraphicsHost::GetVariable(LONG index) {
  const CVariableTable* variables = Variables();
  return variables ? variables->Get(index) : 0;
}

void CMainWindowGraphicsHost::SetVariable(LONG index, LONG value) {
  if (CVariableTable* variables = Variables()) variables->Set(index, value);
}

void CMainWindowGraphicsHost::RedrawPopups() {
  if (!g_gameWnd) return;
  // The choice popup takes entry 0 and message popup i entry 1 + i; entries may be null, which the
  // redraw loop skips.
  CVKTWnd* popups[1 + CGameWnd::kMessagePopupCount] = {g_gameWnd->GetChoicePopup()};
  for (int i = 0; i < CGameWnd::kMessagePopupCount; ++i) popups[1 + i] = g_gameWnd->GetMessagePopup(i);
  for (CVKTWnd* popup : popups)
    if (popup && popup->IsVisible()) popup->Redraw();
}

// The caller receives the new set as a bare pointer, or null if its windows could not be created,
// in which case the set is deleted here.
CLayerWindowSet* CMainWindowGraphicsHost::CreateWindowSet() {
  auto* windows = new CMessageWindowSet;
  if (windows->CreateWindows()) return windows;
  delete windows;
  return nullptr;
}
