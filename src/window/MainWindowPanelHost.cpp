/*
 * Serves the panels from the main window and the parts it holds: layers, screens, cursors,
 * archives, interpreter and audio. Methods test g_gameWnd and, where they call into a part, that
 * part as well, because the window can exist while the part does not. Requests without a receiver
 * do nothing, lookups give null, and the message box and string drawing are left to the base
 * class. Raw pointers are handed out without ownership, so a panel must check them for null and
 * not delete them.
 */
#include "window/MainWindowPanelHost.h"

#include "graphics/LayerManager.h"
#include "interpreter/ScenarioInterpreter.h"
#include "screens/SystemScreenManager.h"
#include "sound/AudioSystem.h"
#include "ui/message/MessageWindowSet.h"
#include "window/CursorManager.h"
#include "window/GameWnd.h"

void CMainWindowPanelHost::RedrawNow(const RECT& rect) {
  if (g_gameWnd) g_gameWnd->RedrawNow(&rect, FALSE);
}

int CMainWindowPanelHost::ShowMessageBox(const char* text, UINT type) {
  // The base class still gives an answer here, so a panel gets a result even before the window
  // exists.
  return g_gameWnd ? g_gameWnd->ShowMessageBox(text, type) : CPanelHost::ShowMessageBox(text, type);
}

PanelButtons CMainWindowPanelHost::ButtonsDown() {
  // No window counts as no button down.
  if (!g_gameWnd) return {};
  return PanelButtons{g_gameWnd->leftDown, g_gameWnd->rightDown, g_gameWnd->middleDown};
}

BYTE CMainWindowPanelHost::GetRightClickFlag() { return g_gameWnd ? g_gameWnd->rightClickOn : 0; }

void CMainWindowPanelHost::SetRightClickFlag(BYTE flag) {
  if (g_gameWnd) g_gameWnd->rightClickOn = flag;
}

int CMainWindowPanelHost::GetCurrentCursorId() {
  const CCursorManager* cursors = g_gameWnd ? g_gameWnd->cursors : nullptr;
  const int slot = cursors ? cursors->currentSlot : -1;
  // Without a cursor manager the slot is -1 and the result kFirstId - 1, one below the first
  // slot's id.
  return slot + CCursorManager::kFirstId;
}

CSurface* CMainWindowPanelHost::GetBackgroundSnapshot() {
  const CSystemScreenManager* screens = g_gameWnd ? g_gameWnd->screens : nullptr;
  return screens ? screens->GetBackgroundSnapshot() : nullptr;
}

CSurface* CMainWindowPanelHost::GetThumbnailStrip() {
  const CSystemScreenManager* screens = g_gameWnd ? g_gameWnd->screens : nullptr;
  return screens ? screens->GetThumbnailStrip() : nullptr;
}

std::unique_ptr<CSurface> CMainWindowPanelHost::CaptureGameView() {
  const CLayerManager* layers = g_gameWnd ? g_gameWnd->GetLayers() : nullptr;
  // The captured picture belongs to the caller, unlike the surfaces that the neighbouring methods
  // return as raw pointers.
  return layers ? layers->CaptureScreen() : nullptr;
}

CSurface* CMainWindowPanelHost::GetLayerSurface(int layer) {
  const CLayerManager* layers = g_gameWnd ? g_gameWnd->GetLayers() : nullptr;
  // The index goes on unchecked; what an unknown layer gives is up to GetLayer.
  return layers ? layers->GetLayer(layer) : nullptr;
}

CSurface* CMainWindowPanelHost::GetMessageWindowFrame() {
  const CMessageWindowSet* windows = g_gameWnd ? g_gameWnd->GetMessageWindows() : nullptr;
  return windows ? windows->GetFrameImage(0) : nullptr;
}

CGraphicsArchiveSet* CMainWindowPanelHost::GetGraphicsArchives() {
  return g_gameWnd ? g_gameWnd->GetGraphicsSet() : nullptr;
}

CArchiveSet* CMainWindowPanelHost::GetSeArchives() { return g_gameWnd ? g_gameWnd->GetSeSet() : nullptr; }

CArchiveSet* CMainWindowPanelHost::GetVoiceArchives() { return g_gameWnd ? g_gameWnd->GetVoiceSet() : nullptr; }

CScriptState* CMainWindowPanelHost::GetInterpreter() {
  // The conversion to CScriptState needs the full interpreter class, hence the include of
  // ScenarioInterpreter.h.
  return g_gameWnd ? g_gameWnd->GetInterpreter() : nullptr;
}

void CMainWindowPanelHost::CrossfadeSurface(CSurface* source, int x, int y, int width, int height, int dstX, int dstY,
                                            int durationMs, int noSkip) {
  if (CLayerManager* layers = g_gameWnd ? g_gameWnd->GetLayers() : nullptr)
    layers->CrossfadeSurface(source, x, y, width, height, dstX, dstY, durationMs, noSkip);
}

bool CMainWindowPanelHost::DrawString(CSurface* surface, int x, int y, const char* text, int spacing, RECT* out,
                                      int size, DWORD colour, BYTE bold) {
  CLayerManager* layers = g_gameWnd ? g_gameWnd->GetLayers() : nullptr;
  return layers ? layers->DrawString(surface, x, y, text, spacing, out, size, colour, bold)
                : CPanelHost::DrawString(surface, x, y, text, spacing, out, size, colour, bold);
}

int CMainWindowPanelHost::MeasureString(CSurface* surface, const char* text, int size, int spacing, BYTE bold) {
  const CLayerManager* layers = g_gameWnd ? g_gameWnd->GetLayers() : nullptr;
  // A result of 0 can also mean that no layer manager was there to measure.
  return layers ? layers->MeasureString(surface, text, size, spacing, bold) : 0;
}

CSoundManager* CMainWindowPanelHost::GetSoundManager() { return g_gameWnd ? g_gameWnd->GetSoundManager() : nullptr; }

bool CMainWindowPanelHost::LoadSoundToSlot(CArchiveFile* item, DWORD size, int slot) {
  CAudioSystem* audio = g_gameWnd ? g_gameWnd->GetAudio() : nullptr;
  // A zero from the audio system and a missing audio system both come back as false.
  return audio && audio->LoadSoundToSlot(item, size, slot) != 0;
}
