// The opcodes that start the screen effects: fades (one of them on a thread
// of its own), the transitions that wait for the music with a worker thread
// keeping the frame update going, rule transitions, scroll views and shakes.
#include <atomic>
#include <memory>
#include <new>
#include <thread>

#include "data/AppSettings.h"
#include "graphics/LayerManager.h"
#include "interpreter/ScenarioHost.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/Clock.h"
#include "sound/CdAudioPlayer.h"
#include "util/WorkerThread.h"

namespace {

// Operand order of the transfer instructions: source, x, y, width, height,
// the sixth value (the duration of a transition), dx, dy.
enum TransferValue { kSource, kX, kY, kWidth, kHeight, kDuration, kDx, kDy, kTransferValues };

// The one threaded fade: what its thread runs on.
struct ThreadedFadeRecord {
  DWORD duration = 0;
  BYTE red = 0, green = 0, blue = 0;
  CScenarioHost* host = nullptr;
  ClockPacedThreadId pacing = 0;
};
ThreadedFadeRecord g_threadedFade;

void ThreadedFadeProc(ThreadedFadeRecord record) {
  AttachClockPacedThread(record.pacing);
  CScenarioHost& host = *record.host;
  if (CLayerManager* layers = host.GetLayerManager())
    layers->FadeScreenAsync(static_cast<int>(record.duration), -1, record.red, record.green, record.blue);
  if (!host.IsQuitConfirmed()) host.RedrawScreen();
  EndClockPacedThread(record.pacing);
  host.SetThreadedFadeRunning(false);
}

struct MusicWait {
  CScenarioHost* host;
  CScenarioInterpreter* interpreter;
  int argument;  // 1: while the music fades in, 2: while it fades out
};

// The frame update on the worker while the window thread runs the transition.
DWORD MusicFadeWaitProc(void* context) {
  const MusicWait& wait = *static_cast<const MusicWait*>(context);
  while (!wait.host->IsQuitConfirmed()) {
    wait.host->RunFrameUpdate(timeGetTime());
    if (!wait.interpreter->IsMusicFading(wait.argument == 1)) break;
  }
  return 1;
}

}  // namespace

void CScenarioInterpreter::ReadTransitionExtras(BYTE type, LONG extras[4]) {
  const int count = type >= 15 && type <= 18 ? 2 : type == 28 || type == 29 ? 4 : 0;
  for (int i = 0; i < count; ++i) extras[i] = ReadValue();
}

int CScenarioInterpreter::OpFade(DWORD) {
  const LONG duration = ScaleEffectDuration(ReadValue(), true);
  const LONG layer = ReadValue();
  const BYTE red = ReadByte(), green = ReadByte(), blue = ReadByte();
  // Without time (skipping gives none) the fade is its end state at once.
  if (CLayerManager* layers = host.GetLayerManager()) layers->FadeScreen(duration, layer, red, green, blue);
  return Completed();
}

int CScenarioInterpreter::OpFade2(DWORD) {
  const LONG duration = ScaleEffectDuration(ReadValue(), true);
  const BYTE red = ReadByte(), green = ReadByte(), blue = ReadByte();
  const BYTE withMusic = ReadByte();
  CLayerManager* layers = host.GetLayerManager();
  if (withMusic != 0 && g_appSettings != nullptr && g_appSettings->musicOn != 0) {
    if (duration != 0 && !IsSkipping(false)) {
      host.HoldForThreadedFade();
      StartThreadedFade(static_cast<DWORD>(duration), red, green, blue);
      // The frame update completes it once the thread has finished.
      return 1;
    }
    if (layers != nullptr) layers->ClearLayer(layers->GetDisplayedLayer(), red, green, blue);
    StopBgm();
    StopCdAudio(0);
    return Completed();
  }
  if (layers != nullptr) {
    if (duration == 0) {
      layers->ClearLayer(layers->GetDisplayedLayer(), red, green, blue);
    } else {
      layers->FadeScreen(duration, -1, red, green, blue);
    }
  }
  return Completed();
}

void CScenarioInterpreter::StartThreadedFade(DWORD duration, BYTE red, BYTE green, BYTE blue) {
  FadeOutBgm(static_cast<LONG>(duration));
  // The fade runs on the game clock beside the window thread.
  g_threadedFade = ThreadedFadeRecord{duration, red, green, blue, &host, BeginClockPacedThread()};
  host.SetThreadedFadeRunning(true);
  // The main window waits for the running flag before it goes.
  std::thread(ThreadedFadeProc, g_threadedFade).detach();
}

void CScenarioInterpreter::RunMusicTransition(BYTE type, const LONG values[8], const LONG extras[4], int argument,
                                             LONG once, LONG track) {
  std::unique_ptr<CWorkerThread> worker(new (std::nothrow) CWorkerThread);
  CLayerManager* layers = host.GetLayerManager();
  if (worker) {
    if (argument == 1) {
      StartBgmForTransition(values[kDuration], once == 0, track);
    } else {
      FadeOutBgm(values[kDuration]);
    }
    MusicWait wait{&host, this, argument};
    worker->Start(&MusicFadeWaitProc, &wait);
    if (layers != nullptr)
      layers->Transition(values[kSource], values[kX], values[kY], values[kWidth], values[kHeight], values[kDx],
                         values[kDy], values[kDuration], extras[0], extras[1], extras[2], extras[3], type - 2);
    if (argument == 2)
      if (CCdAudioPlayer* cd = host.GetCdPlayer()) cd->Stop();
    while (!worker->IsFinished()) Sleep(100);
    worker->Close();
  }
  host.RedrawScreen();
}

int CScenarioInterpreter::OpTransitionWithMusic(DWORD) {
  const BYTE type = ReadByte();
  LONG values[kTransferValues];
  for (LONG& value : values) value = ReadValue();
  LONG extras[4] = {};
  ReadTransitionExtras(type, extras);
  const LONG once = ReadValue();
  LONG track = ReadValue();
  // Without music archives the music's name gives the CD track.
  if (track < 1 && g_appSettings && !g_appSettings->HasMusicArchive()) track = ParseTrackNumber(musicName.c_str());
  // A CD track plays the transition's music from the CD; a stream still in
  // the music slot stops first, or it would go on under the CD.
  if (track >= 1) {
    if (bgmMode == kMusicStream && host.GetSoundManager()) DropStreamedMusic();
    bgmMode = kMusicCd;
  }
  RunMusicTransition(type, values, extras, 1, once, track);
  return Completed();
}

int CScenarioInterpreter::OpTransitionMusicOut(DWORD) {
  const BYTE type = ReadByte();
  LONG values[kTransferValues];
  for (LONG& value : values) value = ReadValue();
  LONG extras[4] = {};
  ReadTransitionExtras(type, extras);
  RunMusicTransition(type, values, extras, 2, 0, 0);
  return Completed();
}

int CScenarioInterpreter::OpRuleTransition(DWORD) {
  const LONG variant = ReadValue();
  const LONG layer = ReadValue();
  const LONG time1 = ScaleEffectDuration(ReadValue(), true);
  const LONG flag = ReadValue();
  const LONG time2 = ScaleEffectDuration(ReadValue(), true);
  char name[kNameOperandSize];
  ReadName(name);
  if (CLayerManager* layers = host.GetLayerManager()) layers->RuleTransition(variant, layer, time1, flag, time2, name);
  return Completed();
}

int CScenarioInterpreter::OpScrollView(DWORD) {
  const BYTE mode = ReadByte();
  LONG v[13];
  for (LONG& value : v) value = ReadValue();
  const LONG duration = ReadValue();
  CLayerManager* layers = host.GetLayerManager();
  const RECT region{v[1], v[2], v[1] + v[3], v[2] + v[4]};
  const RECT view{v[5], v[6], v[5] + v[7], v[6] + v[8]};
  if (layers != nullptr &&
      layers->StartScrollView(mode, v[0], region, view, POINT{v[9], v[10]}, POINT{v[11], v[12]}, duration & 0xFFFF) != 0)
    return 1;  // the scroll view completes it
  return Completed();
}

int CScenarioInterpreter::OpShake(DWORD) {
  const WORD count = ReadWord();
  const BYTE amplitudeX = ReadByte();
  const BYTE amplitudeY = ReadByte();
  const LONG duration = ReadValue();
  CLayerManager* layers = host.GetLayerManager();
  if (layers != nullptr && layers->StartShake(count, amplitudeX, amplitudeY, duration)) return 1;  // the shake completes it
  return Completed();
}
