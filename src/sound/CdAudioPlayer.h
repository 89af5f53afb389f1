// Music from an audio CD through the media control interface: one track at
// a time with an end notification to the main window, looping by playing the
// track again, pause and resume, a play position, and fades that act on the
// system mixer's CD group rather than on the audio. Used on the main
// window's thread only.
#pragma once

#include "platform/api/MediaControl.h"
#include "platform/api/WinTypes.h"

class CMixerVolume;

// Posted to the notify window when a fade-out has ended; the window answers with Stop.
constexpr UINT WM_CD_FADE_OUT_ENDED = 0x510;

class CCdAudioPlayer {
 public:
  // driveIndex -1 is the default CD device, 0 drive A and so on.
  CCdAudioPlayer(HWND notifyWindow, int driveIndex, DWORD option1, DWORD option2);
  ~CCdAudioPlayer();
  CCdAudioPlayer(const CCdAudioPlayer&) = delete;
  CCdAudioPlayer& operator=(const CCdAudioPlayer&) = delete;

  // The main window's mixer, whose CD group the fades move.
  void SetMixer(CMixerVolume* mixer) { mixer_ = mixer; }
  void SetOptions(DWORD option1, DWORD option2);
  void SetTrack(int track, BYTE loop);
  void PlayTrack();
  void Stop();
  // 1 pauses, 0 resumes.
  void Pause(BYTE flag);
  // The end notification of a play (MM_MCINOTIFY with MCI_NOTIFY_SUCCESSFUL).
  void OnPlayEnded();
  // Mode 0 milliseconds since the play started, 1 MSF, 2 TMSF.
  bool GetPosition(int mode, DWORD* ms, BYTE* track, BYTE* minute, BYTE* second, BYTE* frame);
  bool IsPlaying() const { return playing_; }
  bool IsFading() const { return fading_; }
  bool FadeOut(DWORD ms);
  bool FadeIn(DWORD ms);
  void FadeTick(DWORD nowMs);

 private:
  bool OpenDevice();
  void CloseDevice();
  MCIERROR SetTimeFormat(DWORD format);
  // The set track from its start to two seconds before its end, in TMSF.
  bool ComputeRange(DWORD* from, DWORD* to);
  MCIERROR PlayRange(DWORD flags, DWORD from, DWORD to);
  bool HasCdLine() const;
  void StartFade(DWORD ms, bool in);

  HWND notifyWindow_;
  MCIDEVICEID deviceId_ = 0;
  BYTE loop_ = 0;
  DWORD option1_ = 0;
  DWORD option2_ = 0;
  int track_ = 0;
  BYTE playing_ = 0;
  BYTE startKnown_ = 0;
  DWORD startMs_ = 0;
  BYTE paused_ = 0;
  int fadeLevel_ = 0;
  DWORD fadeStartMs_ = 0;
  DWORD fadeMs_ = 0;
  BYTE fading_ = 0;
  BYTE fadingOut_ = 0;
  BYTE fadingIn_ = 0;
  BYTE fadeEnded_ = 0;
  BYTE fadeStarted_ = 0;
  int lastLevel_ = -1;
  char driveName_[4] = {};
  int driveIndex_ = -1;
  char alias_[260] = {};
  CMixerVolume* mixer_ = nullptr;
};
