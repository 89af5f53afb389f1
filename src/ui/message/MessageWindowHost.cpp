/*
 * Keeps the host through which message windows reach the rest of the program, with default answers
 * for when none is installed. The pointer starts at g_noHost and returns to it on null, so callers
 * of MessageHost need no null test. The defaults mostly do nothing or answer false, zero or null;
 * time, cursor position and switches come from the system and the application settings.
 */
#include "ui/message/MessageWindowHost.h"

#include "data/AppSettings.h"
#include "platform/api/Clock.h"
#include "platform/api/Window.h"

namespace {

CMessageWindowHost g_noHost;
CMessageWindowHost* g_messageHost = &g_noHost;

}  // namespace

// Only the pointer is kept: the host stays the caller's and must outlive its installation, or be
// replaced first.
void SetMessageWindowHost(CMessageWindowHost* host) { g_messageHost = host ? host : &g_noHost; }

CMessageWindowHost& MessageHost() { return *g_messageHost; }

// The millisecond count wraps to zero after about 49.7 days.
DWORD CMessageWindowHost::GameTime() { return timeGetTime(); }

bool CMessageWindowHost::IsAnyScreenActive() { return false; }

POINT CMessageWindowHost::CursorPosition() {
  // Stays (0, 0) if the cursor position cannot be read.
  POINT pt{};
  GetCursorPos(&pt);
  return pt;
}

POINT CMessageWindowHost::ScreenToClientPoint(POINT screen) { return screen; }

POINT CMessageWindowHost::ClientToScreenPoint(POINT client) { return client; }

MessageSwitches CMessageWindowHost::Switches() {
  MessageSwitches switches;
  // Copied afresh on each call, so a changed setting is seen at the next one. Without settings the
  // defaults of MessageSwitches stand.
  if (const AppSettings* app = g_appSettings) {
    switches.textSpeed = app->textSpeed;
    switches.logEnabled = app->logEnabled != 0;
    switches.messageToSaveTitle = app->messageToSaveTitle != 0;
    switches.faceVariantB = app->faceVariantB != 0;
    switches.clickEndsSkip = app->clickEndsSkip != 0;
    switches.messageMode = app->messageMode;
  }
  return switches;
}

CSurface* CMessageWindowHost::DisplayedLayer() { return nullptr; }

void CMessageWindowHost::SetOverrideCursor(int) {}
void CMessageWindowHost::ClearOverrideCursor() {}
void CMessageWindowHost::RestoreCursor() {}
void CMessageWindowHost::ForceCursor(int) {}
bool CMessageWindowHost::HasCursor(int) { return false; }
int CMessageWindowHost::CurrentCursorId() { return 0; }

bool CMessageWindowHost::IsVoicePlaying() { return false; }
bool CMessageWindowHost::IsWaitedSoundPlaying() { return false; }
void CMessageWindowHost::StopVoice() {}
void CMessageWindowHost::LoadVoice(const char*) {}
void CMessageWindowHost::PlayLoadedVoice() {}

void CMessageWindowHost::PlayCelRange(int, int) {}
void CMessageWindowHost::StopCelRange(int, int) {}
void CMessageWindowHost::ResumeCelRange(int, int) {}

void CMessageWindowHost::CaptureMouse() {}
void CMessageWindowHost::ReleaseMouse() {}
bool CMessageWindowHost::HasMouseCapture() { return false; }
void CMessageWindowHost::SetMenuOpen(bool) {}
void CMessageWindowHost::AcknowledgeClick() {}
int CMessageWindowHost::GetMessageWindowsState() { return 0; }
bool CMessageWindowHost::IsClickFromEnter() { return false; }
void CMessageWindowHost::OpenMenu() {}
void CMessageWindowHost::SendCommand(UINT) {}
void CMessageWindowHost::NotifyLogClosed() {}
