/*
 * Answers the message windows' questions and passes their requests on to the main window that
 * g_gameWnd points to and to the parts it holds. The file-local helpers look the wanted part up
 * afresh at each use and give null when the window or the part is absent, so no pointer is kept
 * between calls. Queries then yield false, null, 0, the unconverted point or the base class's
 * answer, and requests are dropped without a sign to the caller. The game clock is the exception:
 * it comes from g_appSettings and needs no main window.
 */
#include "window/MainWindowMessageHost.h"

#include "data/AppSettings.h"
#include "graphics/LayerManager.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/Cursor.h"
#include "platform/api/Window.h"
#include "platform/api/WindowMessages.h"
#include "screens/SystemScreenManager.h"
#include "sound/SoundManager.h"
#include "window/CursorManager.h"
#include "window/GameWnd.h"

namespace {

HWND MainWindow() { return g_gameWnd ? g_gameWnd->GetSafeHwnd() : nullptr; }

CCursorManager* Cursors() { return g_gameWnd ? g_gameWnd->cursors : nullptr; }

// The address comes from a reference that the layer manager hands out, so use it at once and do
// not store it.
CCelAnimator* Animator() {
  CLayerManager* layers = g_gameWnd ? g_gameWnd->GetLayers() : nullptr;
  return layers ? &layers->GetAnimator() : nullptr;
}

CSoundManager* Sounds() { return g_gameWnd ? g_gameWnd->GetSoundManager() : nullptr; }

}  // namespace

DWORD CMainWindowMessageHost::GameTime() {
  // With lastIdleTime 90000 and inactiveTotal 15000 the clock reads 75000. It moves when those two
  // fields are written, so two calls in between give the same time.
  return g_appSettings ? g_appSettings->lastIdleTime - g_appSettings->inactiveTotal : CMessageWindowHost::GameTime();
}

bool CMainWindowMessageHost::IsAnyScreenActive() { return g_gameWnd && g_gameWnd->IsAnyScreenActive(); }

POINT CMainWindowMessageHost::CursorPosition() {
  POINT pt{};
  GetCursorPos(&pt);
  // Without a window the position stays in screen coordinates.
  if (HWND window = MainWindow()) ScreenToClient(window, &pt);
  return pt;
}

POINT CMainWindowMessageHost::ScreenToClientPoint(POINT screen) {
  if (HWND window = MainWindow()) ScreenToClient(window, &screen);
  return screen;
}

POINT CMainWindowMessageHost::ClientToScreenPoint(POINT client) {
  if (HWND window = MainWindow()) ClientToScreen(window, &client);
  return client;
}

CSurface* CMainWindowMessageHost::DisplayedLayer() {
  const CLayerManager* layers = g_gameWnd ? g_gameWnd->GetLayers() : nullptr;
  return layers ? layers->CurrentLayer() : nullptr;
}

void CMainWindowMessageHost::SetOverrideCursor(int id) {
  if (CCursorManager* cursors = Cursors()) cursors->SetOverride(id);
}

void CMainWindowMessageHost::ClearOverrideCursor() {
  if (CCursorManager* cursors = Cursors()) cursors->ClearOverride();
}

void CMainWindowMessageHost::RestoreCursor() {
  if (CCursorManager* cursors = Cursors()) cursors->Restore();
}

void CMainWindowMessageHost::ForceCursor(int id) {
  if (CCursorManager* cursors = Cursors()) cursors->ForceCursor(id);
}

bool CMainWindowMessageHost::HasCursor(int id) {
  const CCursorManager* cursors = Cursors();
  return cursors && cursors->HasCursor(id);
}

int CMainWindowMessageHost::CurrentCursorId() {
  const CCursorManager* cursors = Cursors();
  // Slots count from 0 and ids from kFirstId, so slot 2 is id kFirstId + 2.
  return cursors ? cursors->currentSlot + CCursorManager::kFirstId : CMessageWindowHost::CurrentCursorId();
}

void CMainWindowMessageHost::CaptureMouse() {
  if (HWND window = MainWindow()) SetCapture(window);
}

void CMainWindowMessageHost::ReleaseMouse() {
  // GetCapture gives null when no window of this thread has the mouse; the first test keeps that
  // null from matching a missing main window. Capture held by another window is left alone.
  if (MainWindow() && GetCapture() == MainWindow()) ReleaseCapture();
}

bool CMainWindowMessageHost::HasMouseCapture() { return MainWindow() && GetCapture() == MainWindow(); }

bool CMainWindowMessageHost::IsVoicePlaying() {
  CSoundManager* sounds = Sounds();
  return sounds && sounds->IsPlaying(CSoundManager::kVoiceSlot);
}

bool CMainWindowMessageHost::IsWaitedSoundPlaying() {
  CSoundManager* sounds = Sounds();
  const CScenarioInterpreter* interpreter = g_gameWnd ? g_gameWnd->GetInterpreter() : nullptr;
  // -1 stands for no waited slot; the test for 0 or more below keeps it away from IsPlaying.
  const int waited = interpreter ? interpreter->GetWaitedSeSlot() : -1;
  return sounds && waited >= 0 && sounds->IsPlaying(waited);
}

void CMainWindowMessageHost::AcknowledgeClick() {
  if (g_gameWnd) g_gameWnd->AcknowledgeClick();
}

void CMainWindowMessageHost::OpenMenu() {
  if (g_gameWnd && g_gameWnd->screens) g_gameWnd->screens->OpenMenu();
}

void CMainWindowMessageHost::NotifyLogClosed() {
  if (g_gameWnd) g_gameWnd->CloseLog();
}

void CMainWindowMessageHost::SetMenuOpen(bool open) {
  if (g_gameWnd) g_gameWnd->SetMenuOpen(open);
}

int CMainWindowMessageHost::GetMessageWindowsState() {
  return g_gameWnd ? g_gameWnd->GetMessageWindowState() : 0;
}

bool CMainWindowMessageHost::IsClickFromEnter() { return g_gameWnd && g_gameWnd->simulatedClick != 0; }

void CMainWindowMessageHost::SendCommand(UINT id) {
  // Sent, not posted: the command has been handled when this returns, so the caller must expect
  // state to have changed.
  if (g_gameWnd) g_gameWnd->SendMessage(WM_COMMAND, id, 0);
}

void CMainWindowMessageHost::PlayCelRange(int first, int last) {
  if (CCelAnimator* animator = Animator()) animator->PlayRange(first, last);
}

void CMainWindowMessageHost::StopCelRange(int first, int last) {
  if (CCelAnimator* animator = Animator()) animator->StopRange(0, first, last);
}

void CMainWindowMessageHost::ResumeCelRange(int first, int last) {
  if (CCelAnimator* animator = Animator()) animator->ResumeRange(first, last);
}
