/*
 * Runs a periodic multimedia timer whose user data is the object itself, through which TimerProc
 * reaches the virtual OnTimer.
 */
#include "sound/MultimediaTimer.h"

CMultimediaTimer::CMultimediaTimer() {
  TIMECAPS caps;
  if (timeGetDevCaps(&caps, sizeof caps) == TIMERR_NOERROR) periodMin_ = caps.wPeriodMin;
}

CMultimediaTimer::~CMultimediaTimer() {
  if (timerId_ != 0) timeKillEvent(timerId_);
  timeEndPeriod(periodMin_);
}

bool CMultimediaTimer::Start(UINT periodMs) {
  // Ends a running timer first, so a restart replaces it.
  Stop();
  timeBeginPeriod(periodMin_);
  timerId_ = timeSetEvent(periodMs, periodMin_, &TimerProc, reinterpret_cast<DWORD_PTR>(this), TIME_PERIODIC);
  // Stop returns early without a timer id, so the resolution request is undone here.
  if (timerId_ == 0) timeEndPeriod(periodMin_);
  return timerId_ != 0;
}

void CMultimediaTimer::Stop() {
  if (timerId_ == 0) return;
  timeKillEvent(timerId_);
  timerId_ = 0;
  timeEndPeriod(periodMin_);
}

void CMultimediaTimer::TimerProc(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  reinterpret_cast<CMultimediaTimer*>(user)->OnTimer();
}
