/*
 * Plays one audio CD track at a time by sending commands to an MCI device opened on demand, and
 * moves volume fades by a clock the caller passes in. SetTrack stores the choice, PlayTrack opens
 * the disc, works out the range and starts it, and OnPlayEnded plays the range again or stops. A
 * fade-in is prepared before PlayTrack, a fade-out is requested while playing, and FadeTick
 * carries out both. A non-zero deviceId_ means an open device, while playing_ is 0 during a pause,
 * so the two are tested separately.
 */
#include "sound/CdAudioPlayer.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/api/Clock.h"
#include "platform/api/MessageQueue.h"
#include "sound/MixerVolume.h"

namespace {

constexpr DWORD kOpenFlags = MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_ALIAS | MCI_WAIT;
// A stop after a finished fade-out lets the silent line settle before the device closes.
constexpr DWORD kStopAfterFadeMs = 1000;
// The end of a track is left out: two seconds.
constexpr int kTailSeconds = 2;

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// "mm:ss:ff", as the length query answers.
bool ParseLength(const char* text, int* minute, int* second, int* frame) {
  // The digit test also rejects a short answer: the caller's buffer is zero-filled and the loop
  // stops at the first terminator. The separators at 2 and 5 are not checked.
  for (int i : {0, 1, 3, 4, 6, 7}) {
    if (!IsDigit(text[i])) return false;
  }
  auto two = [text](int at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
  *minute = two(0);
  *second = two(3);
  *frame = two(6);
  return true;
}

}  // namespace

CCdAudioPlayer::CCdAudioPlayer(HWND notifyWindow, int driveIndex, DWORD option1, DWORD option2)
    : notifyWindow_(notifyWindow), option1_(option1), option2_(option2), driveIndex_(driveIndex) {
  // Index 3 gives "D:". With -1 the name stays empty and OpenDevice leaves the element out.
  if (driveIndex != -1) std::snprintf(driveName_, sizeof driveName_, "%c:", static_cast<char>('A' + driveIndex));
}

CCdAudioPlayer::~CCdAudioPlayer() {
  if (playing_) Stop();
  // A paused device is still open; it goes with the player.
  if (deviceId_) CloseDevice();
}

void CCdAudioPlayer::SetOptions(DWORD option1, DWORD option2) {
  option1_ = option1;
  option2_ = option2;
}

// Takes effect at the next PlayTrack, or at the next loop of a running play, since OnPlayEnded
// reads both fields again.
void CCdAudioPlayer::SetTrack(int track, BYTE loop) {
  track_ = track;
  loop_ = loop;
}

// The format is device state that decides how later positions are read, so methods that switch it
// for a query set TMSF again afterwards.
MCIERROR CCdAudioPlayer::SetTimeFormat(DWORD format) {
  MCI_SET_PARMS set;
  set.dwTimeFormat = format;
  return mciSendCommandA(deviceId_, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set));
}

void CCdAudioPlayer::CloseDevice() {
  MCI_GENERIC_PARMS close;
  mciSendCommandA(deviceId_, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&close));
  deviceId_ = 0;
}

// Each opening has an alias of its own; the disc must be there.
bool CCdAudioPlayer::OpenDevice() {
  std::snprintf(alias_, sizeof alias_, "CD%lu:", static_cast<unsigned long>(GetTickCount()));
  MCI_OPEN_PARMSA open;
  // With MCI_OPEN_TYPE_ID the pointer field carries a numeric device type instead of a string.
  open.lpstrDeviceType = reinterpret_cast<const char*>(static_cast<DWORD_PTR>(MCI_DEVTYPE_CD_AUDIO));
  open.lpstrAlias = alias_;
  DWORD flags = kOpenFlags;
  if (driveIndex_ != -1) {
    open.lpstrElementName = driveName_;
    flags |= MCI_OPEN_ELEMENT;
  }
  if (mciSendCommandA(0, MCI_OPEN, flags, reinterpret_cast<DWORD_PTR>(&open)) != 0) return false;
  // Stored before the disc check, because CloseDevice needs the id when no disc is present.
  deviceId_ = open.wDeviceID;
  char command[300];
  char answer[32] = {};
  std::snprintf(command, sizeof command, "status %s media present wait", alias_);
  if (mciSendStringA(command, answer, sizeof answer, nullptr) != 0 || strcasecmp(answer, "true") != 0) {
    CloseDevice();
    return false;
  }
  return true;
}

bool CCdAudioPlayer::ComputeRange(DWORD* from, DWORD* to) {
  if (SetTimeFormat(MCI_FORMAT_TMSF) != 0) return false;
  char command[300];
  char answer[32] = {};
  std::snprintf(command, sizeof command, "status %s length track %d wait", alias_, track_);
  int minute = 0;
  int second = 0;
  int frame = 0;
  if (mciSendStringA(command, answer, sizeof answer, nullptr) != 0 || !ParseLength(answer, &minute, &second, &frame)) {
    return false;
  }
  // A length of 03:01:10 borrows a minute and ends at 02:59:10. A track shorter than two seconds
  // keeps its full length.
  if (second >= kTailSeconds) {
    second -= kTailSeconds;
  } else if (minute > 0) {
    --minute;
    second += 60 - kTailSeconds;
  }
  const auto track = static_cast<BYTE>(track_);
  *from = MCI_MAKE_TMSF(track, 0, 0, 0);
  *to = MCI_MAKE_TMSF(track, static_cast<BYTE>(minute), static_cast<BYTE>(second), static_cast<BYTE>(frame));
  return true;
}

// The flags tell the device which of from and to to read. Without MCI_WAIT the call returns at
// once, and the end of the play reaches the window as a notification.
MCIERROR CCdAudioPlayer::PlayRange(DWORD flags, DWORD from, DWORD to) {
  MCI_PLAY_PARMS play;
  play.dwCallback = reinterpret_cast<DWORD_PTR>(notifyWindow_);
  play.dwFrom = from;
  play.dwTo = to;
  return mciSendCommandA(deviceId_, MCI_PLAY, flags | MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play));
}

void CCdAudioPlayer::PlayTrack() {
  if (track_ < 1) return;
  if (playing_) Stop();
  // A paused device is still open and is used again here.
  if (!deviceId_ && !OpenDevice()) return;
  DWORD from = 0;
  DWORD to = 0;
  if (!ComputeRange(&from, &to) || PlayRange(MCI_FROM | MCI_TO, from, to) != 0) {
    CloseDevice();
    // Clearing the track makes PlayTrack, Pause and OnPlayEnded return at once until SetTrack is
    // called again.
    track_ = 0;
    return;
  }
  playing_ = 1;
  // fading_ and fadingIn_ are left alone so that a prepared fade-in survives. Clearing
  // fadeStarted_ makes its clock start at the first tick after this.
  paused_ = fadingOut_ = fadeEnded_ = fadeStarted_ = 0;
  lastLevel_ = 0;  // a fade-in prepared before the play runs from here
  // The disc position at the start is kept in milliseconds, because GetPosition subtracts it to
  // give the time since the play began.
  SetTimeFormat(MCI_FORMAT_MILLISECONDS);
  MCI_STATUS_PARMS status;
  status.dwItem = MCI_STATUS_POSITION;
  if (mciSendCommandA(deviceId_, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status)) == 0) {
    startMs_ = static_cast<DWORD>(status.dwReturn);
    startKnown_ = 1;
  }
  SetTimeFormat(MCI_FORMAT_TMSF);
}

void CCdAudioPlayer::Stop() {
  if (!playing_) return;
  MCI_GENERIC_PARMS parms;
  const bool stopped = mciSendCommandA(deviceId_, MCI_STOP, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&parms)) == 0;
  const bool closed = mciSendCommandA(deviceId_, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&parms)) == 0;
  if (!stopped || !closed) return;
  if (fadeEnded_) Sleep(kStopAfterFadeMs);
  deviceId_ = 0;
  playing_ = paused_ = 0;
  fading_ = fadingOut_ = fadingIn_ = fadeEnded_ = fadeStarted_ = 0;
  lastLevel_ = 0;
  startKnown_ = 0;
  startMs_ = 0;
}

void CCdAudioPlayer::Pause(BYTE flag) {
  if (track_ < 1) return;
  SetTimeFormat(MCI_FORMAT_TMSF);
  if (flag) {
    MCI_GENERIC_PARMS parms;
    mciSendCommandA(deviceId_, MCI_PAUSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&parms));
    // While paused, OnPlayEnded, GetPosition and FadeOut do nothing, as they test playing_.
    playing_ = 0;
    paused_ = 1;
    return;
  }
  MCI_STATUS_PARMS status;
  status.dwItem = MCI_STATUS_CURRENT_TRACK;
  if (mciSendCommandA(deviceId_, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status)) != 0) {
    CloseDevice();
    playing_ = 0;
    return;
  }
  DWORD from = 0;
  DWORD to = 0;
  if (!ComputeRange(&from, &to)) {
    // Without a usable range the play goes on with no end set, so it can run past the track.
    PlayRange(0, 0, 0);
  } else if (static_cast<int>(status.dwReturn) == track_) {
    PlayRange(MCI_TO, 0, to);  // on from where it was paused
  } else {
    PlayRange(MCI_FROM | MCI_TO, from, to);  // the disc moved to another track: the set one from its start
  }
  playing_ = 1;
  paused_ = 0;
}

void CCdAudioPlayer::OnPlayEnded() {
  if (track_ < 1 || !playing_) return;
  DWORD from = 0;
  DWORD to = 0;
  if (!loop_ || !ComputeRange(&from, &to)) {
    Stop();
    return;
  }
  // The replay skips PlayTrack, so a running fade and startMs_ carry over into the next round.
  if (PlayRange(MCI_FROM | MCI_TO, from, to) != 0) {
    CloseDevice();
    playing_ = 0;
  }
}

bool CCdAudioPlayer::GetPosition(int mode, DWORD* ms, BYTE* track, BYTE* minute, BYTE* second, BYTE* frame) {
  *ms = 0;
  *track = *minute = *second = *frame = 0;
  if (!playing_) return false;
  SetTimeFormat(mode == 0 ? MCI_FORMAT_MILLISECONDS : mode == 1 ? MCI_FORMAT_MSF : MCI_FORMAT_TMSF);
  MCI_STATUS_PARMS status;
  status.dwItem = MCI_STATUS_POSITION;
  const bool answered =
      mciSendCommandA(deviceId_, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status)) == 0;
  if (answered) {
    const auto position = static_cast<DWORD>(status.dwReturn);
    if (mode == 0) {
      *ms = startKnown_ ? position - startMs_ : 0;
    } else {
      *track = static_cast<BYTE>(position);
      *minute = static_cast<BYTE>(position >> 8);
      *second = static_cast<BYTE>(position >> 16);
      *frame = static_cast<BYTE>(position >> 24);
    }
  }
  SetTimeFormat(MCI_FORMAT_TMSF);
  return answered;
}

bool CCdAudioPlayer::HasCdLine() const { return mixer_ && mixer_->HasLine(CMixerVolume::kCdGroup); }

// The fade runs between silence and the level last asked for the CD group
// before the music percentage; the mixer applies the percentage once, when
// each step is written.
void CCdAudioPlayer::StartFade(DWORD ms, bool in) {
  fadeLevel_ = mixer_->GetLastCdLevel();
  fadeMs_ = ms;
  fadeStarted_ = 0;
  fading_ = 1;
  fadingOut_ = in ? 0 : 1;
  fadingIn_ = in ? 1 : 0;
  fadeEnded_ = 0;
  lastLevel_ = -1;
}

bool CCdAudioPlayer::FadeOut(DWORD ms) {
  if (!playing_) return false;
  // With no CD line there is no level to move, so the music stops at once and the request still
  // counts as done.
  if (!HasCdLine()) {
    Stop();
    return true;
  }
  StartFade(ms, false);
  return true;
}

bool CCdAudioPlayer::FadeIn(DWORD ms) {
  // Refused during a play, as the fade has to be set up before PlayTrack.
  if (playing_) return false;
  if (HasCdLine()) StartFade(ms, true);
  return true;
}

void CCdAudioPlayer::FadeTick(DWORD nowMs) {
  if (!fading_) return;
  if (!fadeStarted_) {
    fadeStarted_ = 1;
    fadeStartMs_ = nowMs;
  }
  // The end is handled one tick after the last level was written. fadeEnded_ stays set after that,
  // since Stop reads it to decide on its settling wait.
  if (fadeEnded_) {
    if (fadingOut_) {
      PostMessageA(notifyWindow_, WM_CD_FADE_OUT_ENDED, 0, 0);
    } else if (fadingIn_ && mixer_) {
      mixer_->SetLevel(CMixerVolume::kCdGroup, static_cast<BYTE>(fadeLevel_));
    }
    fading_ = fadingOut_ = fadingIn_ = 0;
    return;
  }
  // Unsigned subtraction stays right when the millisecond counter wraps past zero.
  DWORD elapsed = nowMs - fadeStartMs_;
  if (elapsed >= fadeMs_) {
    elapsed = fadeMs_;
    fadeEnded_ = 1;
  }
  int level = 0;
  // A level of 200 over 1000 ms gives 150 after 250 ms when fading out and 50 when fading in. The
  // product is 64-bit so long fades cannot overflow it. A zero duration skips the division and
  // ends on this tick with level 0.
  if (fadeMs_ != 0) {
    const int64_t scaled = fadingOut_ ? int64_t{fadeLevel_} * (fadeMs_ - elapsed) / fadeMs_
                                      : int64_t{fadeLevel_} * elapsed / fadeMs_;
    level = static_cast<int>(std::clamp<int64_t>(scaled, 0, fadingOut_ ? 255 : fadeLevel_));
  }
  // Ticks that round to the same level leave the mixer alone.
  if (level != lastLevel_ && mixer_) {
    mixer_->SetLevel(CMixerVolume::kCdGroup, static_cast<BYTE>(level));
    lastLevel_ = level;
  }
}
