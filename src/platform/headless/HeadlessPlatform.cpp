#include "platform/headless/HeadlessPlatform.h"

#include "platform/api/CursorBackend.h"
#include "platform/api/DialogModal.h"
#include "platform/api/AudioOutput.h"
#include "platform/api/FilterGraph.h"
#include "platform/api/MessageQueue.h"
#include "platform/api/ScreenFrame.h"
#include "platform/api/Shell.h"

CHeadlessPlatform::CHeadlessPlatform() {
  // Every run starts from an empty window layer and a black screen.
  ResetWindowLayer();
  CScreenFrame::Instance().Clear();
  // Movies decode on the virtual clock: what is due at each millisecond is
  // drawn and queued before that millisecond's sound is mixed.
  SetMoviesDrivenByClock(true);
  clock_.SetObserver([this](DWORD now) {
    AdvanceMovies();
    if (audio_) audio_->AdvanceTo(now);
    windows_.OnClockMoved(now);
  });
  SetClockBackend(&clock_);
  SetMessageBoxBackend(&boxes_);
  SetDisplayBackend(&display_);
  SetWindowBackend(&windows_);
  SetCursorBackend(&cursors_);
  SetShellBackend(&shell_);
  AttachAudio(&ownAudio_);
  windows_.SetDialogHandler([this](const ScriptedEvent& event) { dialogs_.Queue(event.dialog, event.text); });
  SetDialogPresenter(&dialogs_);
}

CHeadlessPlatform::~CHeadlessPlatform() {
  SetDialogPresenter(nullptr);
  SetShellBackend(nullptr);
  SetCursorBackend(nullptr);
  ResetWindowLayer();
  AttachAudio(nullptr);
  SetWindowBackend(nullptr);
  SetDisplayBackend(nullptr);
  SetMessageBoxBackend(nullptr);
  SetClockBackend(nullptr);
  SetMoviesDrivenByClock(false);
}

void CHeadlessPlatform::AttachAudio(CHeadlessAudio* audio) {
  if (audio_ && !audio) SetAudioOutput(nullptr);
  audio_ = audio;
  if (audio) SetAudioOutput(audio);
}
