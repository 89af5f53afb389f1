#include "data/AppSettings.h"
#include "graphics/LayerManager.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/Window.h"
#include "screens/SystemScreenManager.h"
#include "sound/CdAudioPlayer.h"
#include "sound/SoundManager.h"
#include "ui/message/MessageWindowSet.h"
#include "window/GameWnd.h"
#include "window/KeyStateMap.h"

void CGameWnd::MouseTick(DWORD ticks, DWORD) {
  if (!IsShowingGame()) return;
  POINT cursor;
  GetCursorPos(&cursor);
  ScreenToClient(GetSafeHwnd(), &cursor);
  RECT client;
  GetClientRect(&client);
  // Buttons released outside the window would otherwise stay down.
  bool outside = cursor.x < client.left || cursor.x >= client.right || cursor.y < client.top || cursor.y >= client.bottom;
  if (outside) {
    ClearButtonState();
    if (g_keyStateMap) g_keyStateMap->Clear();
  }
  if (layers) layers->TickAnimations(ticks);
}

void CGameWnd::FrameUpdate(DWORD now) {
  if (!IsShowingGame()) return;
  // The music transitions run this on a worker thread while the window
  // thread's transition holds the lock for each of its steps.
  std::lock_guard<std::recursive_mutex> guard(frameLock);
  if (layers) layers->TickViewMotion(now);
  if (cdPlayer) cdPlayer->FadeTick(now);
  UpdateSounds(now);
  FinishThreadedFade();
  // The screens run on game time, which stands still in the background.
  if (appActive && screens) screens->Tick(g_appSettings->lastIdleTime - g_appSettings->inactiveTotal);
  if (appActive)
    if (CMessageWindowSet* set = GetMessageWindows()) set->UpdateAll();
}

// The threaded fade's instruction completes on the first frame after its
// thread has finished and its music has stopped: music still playing is
// stopped first, and the completion waits for the next frame.
void CGameWnd::FinishThreadedFade() {
  if (!fadeCompletionPending || fadeThreadRunning.load()) return;
  const BYTE musicMode = interpreter ? interpreter->GetBgmMode() : 0;
  CSoundManager* sound = GetSoundManager();
  if (musicMode == 2 && sound && sound->IsPlaying(CSoundManager::kMusicSlot)) {
    sound->Stop(CSoundManager::kMusicSlot, 0);
    return;
  }
  if (musicMode == 4 && IsCdPlaying()) {
    StopCd();
    return;
  }
  ResumeInterpreter();
  fadeCompletionPending = 0;
  rightClickOn = fadeSavedRightClick;
}
