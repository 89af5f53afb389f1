// What a CD drive does for the media control layer: the disc's tracks,
// play of a range of disc frames (75 a second), stop and the play position.
// The layer keeps the time formats, devices and notifications. None is
// installed unless a backend finds a drive that can play audio.
#pragma once

#include <functional>

#include "platform/api/WinTypes.h"

constexpr DWORD kCdFramesPerSecond = 75;

class ICdAudioDrive {
 public:
  virtual ~ICdAudioDrive() = default;

  // The drive's letter, as element names give it ('D' for "D:").
  virtual char Letter() = 0;
  virtual bool IsMediaPresent() = 0;
  virtual int TrackCount() = 0;
  // Where track 1..TrackCount starts on the disc and how long it is, in frames.
  virtual bool GetTrack(int track, DWORD* startFrame, DWORD* lengthFrames) = 0;
  // Plays from one disc frame up to another; when it gets there the end
  // handler is called (from any thread).
  virtual bool Play(DWORD fromFrame, DWORD toFrame) = 0;
  // Stops where the play stands; the position stays.
  virtual void Stop() = 0;
  virtual bool IsPlaying() = 0;
  virtual DWORD PositionFrame() = 0;
  virtual void SetEndHandler(std::function<void()> handler) = 0;
};

// Null: no CD drive.
void SetCdAudioDrive(ICdAudioDrive* drive);
ICdAudioDrive* GetCdAudioDrive();
