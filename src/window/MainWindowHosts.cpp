/*
 * Holds the one instance of each main window host and registers or unregisters them all together.
 */
#include "window/MainWindowHosts.h"

#include "window/MainWindowEffectHost.h"
#include "window/MainWindowGraphicsHost.h"
#include "window/MainWindowMessageHost.h"
#include "window/MainWindowPanelHost.h"
#include "window/MainWindowScreenHost.h"

namespace {

// These have static storage, so the registered pointers stay valid while the program runs.
CMainWindowEffectHost g_effectHost;
CMainWindowGraphicsHost g_graphicsHost;
CMainWindowMessageHost g_messageHost;
CMainWindowPanelHost g_panelHost;
CMainWindowScreenHost g_screenHost;

}  // namespace

void InstallMainWindowHosts() {
  SetEffectHost(&g_effectHost);
  SetGraphicsHost(&g_graphicsHost);
  SetMessageWindowHost(&g_messageHost);
  SetPanelHost(&g_panelHost);
  SetScreenHost(&g_screenHost);
}

// Must clear each host that InstallMainWindowHosts sets; a new host belongs in both.
void RemoveMainWindowHosts() {
  SetEffectHost(nullptr);
  SetGraphicsHost(nullptr);
  SetMessageWindowHost(nullptr);
  SetPanelHost(nullptr);
  SetScreenHost(nullptr);
}
