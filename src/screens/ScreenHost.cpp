/*
 * Holds the one host through which the screens reach the main window. A host that does nothing is
 * in place until another is installed, so callers of ScreenHost need no null check.
 */
#include "screens/ScreenHost.h"


namespace {

CScreenHost g_noHost;
CScreenHost* g_screenHost = &g_noHost;

}  // namespace

// The host is not owned and must outlive the time it is installed.
void SetScreenHost(CScreenHost* host) { g_screenHost = host ? host : &g_noHost; }

CScreenHost& ScreenHost() { return *g_screenHost; }

CSystemScreenManager* CScreenHost::GetScreenManager() { return nullptr; }

// Minus one on both axes lies outside the client area.
POINT CScreenHost::GetCursorClientPosition() { return POINT{-1, -1}; }

void CScreenHost::PostToMainWindow(UINT, WPARAM, LPARAM) {}

void CScreenHost::AcknowledgeClick() {}

void CScreenHost::FlushClickInput() {}

void CScreenHost::ActivateMessageWindows(const POINT&) {}

void CScreenHost::SetCursorShape(int) {}

bool CScreenHost::LoadAllThumbnails() { return false; }

bool CScreenHost::RefreshThumbnail(int) { return false; }

bool CScreenHost::IsQuickSaveEnabled() { return false; }

bool CScreenHost::IsQuickLoadEnabled() { return false; }

void CScreenHost::DisableQuickKeys() {}

bool CScreenHost::LogHasContent() { return false; }

void CScreenHost::OpenLog(int) {}

void CScreenHost::ReturnToTitle() {}

void CScreenHost::SwitchWindowMode(int, int) {}

void CScreenHost::SetTextSpeed(int, int) {}

bool CScreenHost::CrossfadeSequence(CSurface**, int*, int) { return false; }
