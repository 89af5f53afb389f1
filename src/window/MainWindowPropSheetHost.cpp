/*
 * Hands the property sheets pointers to the main window's interpreter, sound, archive and layer
 * objects, and carries their refresh requests back to the window. Lookups are made on each call
 * and give null without a window, so a sheet must test a pointer before using it.
 */
#include "window/MainWindowPropSheetHost.h"

#include "interpreter/ScenarioInterpreter.h"
#include "window/GameWnd.h"

CScenarioInterpreter* CMainWindowPropSheetHost::Interpreter() { return g_gameWnd ? g_gameWnd->GetInterpreter() : nullptr; }
CAudioSystem* CMainWindowPropSheetHost::AudioSystem() { return g_gameWnd ? g_gameWnd->GetAudio() : nullptr; }
CSoundManager* CMainWindowPropSheetHost::SoundManager() { return g_gameWnd ? g_gameWnd->GetSoundManager() : nullptr; }
CMixerVolume* CMainWindowPropSheetHost::Mixer() { return g_gameWnd ? g_gameWnd->GetMixer() : nullptr; }
CCdAudioPlayer* CMainWindowPropSheetHost::CdPlayer() { return g_gameWnd ? g_gameWnd->GetCdPlayer() : nullptr; }
CArchiveSet* CMainWindowPropSheetHost::SoundEffectSet() { return g_gameWnd ? g_gameWnd->GetSeSet() : nullptr; }
CArchiveSet* CMainWindowPropSheetHost::VoiceSet() { return g_gameWnd ? g_gameWnd->GetVoiceSet() : nullptr; }
CArchiveSet* CMainWindowPropSheetHost::MusicSet() { return g_gameWnd ? g_gameWnd->GetMusicSet() : nullptr; }
CLayerManager* CMainWindowPropSheetHost::Layers() { return g_gameWnd ? g_gameWnd->GetLayers() : nullptr; }

std::string CMainWindowPropSheetHost::CurrentMusicName() {
  // Goes through Interpreter(), so a missing window and a missing interpreter both end in an empty
  // name.
  CScenarioInterpreter* interpreter = Interpreter();
  return interpreter ? interpreter->GetMusicName() : std::string();
}

void CMainWindowPropSheetHost::RefreshThumbnail(int slot) {
  if (g_gameWnd) g_gameWnd->RefreshThumbnail(slot);
}

void CMainWindowPropSheetHost::SendRefreshNotify() {
  // SendMessage returns after the window has handled the notice.
  if (g_gameWnd) g_gameWnd->SendMessage(CGameWnd::kRefreshNotify);
}
