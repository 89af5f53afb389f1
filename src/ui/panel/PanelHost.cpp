/*
 * Holds the one panel host that the panels and popups reach through PanelHost(), with the fallback
 * behaviour used until a real one is installed. Apart from the message box, the fallbacks do
 * nothing and return null, zero, false or an empty value, so callers have to cope with those
 * results.
 */
#include "ui/panel/PanelHost.h"

#include "graphics/Surface.h"
#include "platform/api/WinApp.h"

namespace {

CPanelHost g_noHost;
CPanelHost* g_panelHost = &g_noHost;

}  // namespace

// Null brings back the fallback, so PanelHost() has an object to refer to at any time. The pointer
// is not owned: a host must be replaced here before it is destroyed.
void SetPanelHost(CPanelHost* host) { g_panelHost = host ? host : &g_noHost; }

CPanelHost& PanelHost() { return *g_panelHost; }

void CPanelHost::RedrawNow(const RECT&) {}

// Without a main window the framework's box still tells the player.
int CPanelHost::ShowMessageBox(const char* text, UINT type) { return AfxMessageBox(text, type); }

PanelButtons CPanelHost::ButtonsDown() { return {}; }

BYTE CPanelHost::GetRightClickFlag() { return 0; }

void CPanelHost::SetRightClickFlag(BYTE) {}

int CPanelHost::GetCurrentCursorId() { return 0; }

CSurface* CPanelHost::GetBackgroundSnapshot() { return nullptr; }

CSurface* CPanelHost::GetThumbnailStrip() { return nullptr; }

std::unique_ptr<CSurface> CPanelHost::CaptureGameView() { return nullptr; }

CSurface* CPanelHost::GetMessageWindowFrame() { return nullptr; }

CSurface* CPanelHost::GetLayerSurface(int) { return nullptr; }

bool CPanelHost::DrawString(CSurface*, int, int, const char*, int, RECT*, int, DWORD, BYTE) { return false; }

int CPanelHost::MeasureString(CSurface*, const char*, int, int, BYTE) { return 0; }

void CPanelHost::CrossfadeSurface(CSurface*, int, int, int, int, int, int, int, int) {}

CGraphicsArchiveSet* CPanelHost::GetGraphicsArchives() { return nullptr; }

CArchiveSet* CPanelHost::GetSeArchives() { return nullptr; }

CArchiveSet* CPanelHost::GetVoiceArchives() { return nullptr; }

CSoundManager* CPanelHost::GetSoundManager() { return nullptr; }

bool CPanelHost::LoadSoundToSlot(CArchiveFile*, DWORD, int) { return false; }

void CPanelHost::SetMixerLevel(int, BYTE) {}

void CPanelHost::SetMixerCdMute(BYTE) {}

CScriptState* CPanelHost::GetInterpreter() { return nullptr; }
