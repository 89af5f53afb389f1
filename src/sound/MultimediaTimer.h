// A periodic multimedia timer that calls the virtual OnTimer on the timer's
// own thread.
#pragma once

#include "platform/api/MultimediaTimers.h"

class CMultimediaTimer {
 public:
  CMultimediaTimer();
  // Kills a running timer.
  virtual ~CMultimediaTimer();
  CMultimediaTimer(const CMultimediaTimer&) = delete;
  CMultimediaTimer& operator=(const CMultimediaTimer&) = delete;

  virtual void OnTimer() {}

  bool Start(UINT periodMs);
  void Stop();
  bool IsRunning() const { return timerId_ != 0; }

 private:
  static void TimerProc(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR);

  UINT timerId_ = 0;
  UINT periodMin_ = 0;
};
