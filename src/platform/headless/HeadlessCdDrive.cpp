/*
 * Simulates a CD drive from a list of track lengths, with no sound. The position during a play is
 * worked out from the clock on request, and reaching the end of the range does not end the play:
 * only FinishPlay does that and calls the end handler. One mutex guards the shared state.
 */
#include "platform/headless/HeadlessCdDrive.h"

#include <algorithm>

#include "platform/api/Clock.h"

CHeadlessCdDrive::CHeadlessCdDrive(std::vector<DWORD> trackFrames, char letter) : letter_(letter) {
  // Tracks lie back to back: lengths 1000 and 2000 put the second start 1000 frames after the
  // first.
  DWORD start = kFirstTrackFrame;
  for (DWORD length : trackFrames) {
    starts_.push_back(start);
    lengths_.push_back(length);
    start += length;
  }
}

CHeadlessCdDrive::~CHeadlessCdDrive() {
  if (GetCdAudioDrive() == this) SetCdAudioDrive(nullptr);
}

bool CHeadlessCdDrive::IsMediaPresent() {
  std::lock_guard lock(mutex_);
  return mediaPresent_;
}

int CHeadlessCdDrive::TrackCount() {
  std::lock_guard lock(mutex_);
  return mediaPresent_ ? static_cast<int>(starts_.size()) : 0;
}

bool CHeadlessCdDrive::GetTrack(int track, DWORD* startFrame, DWORD* lengthFrames) {
  std::lock_guard lock(mutex_);
  if (!mediaPresent_ || track < 1 || track > static_cast<int>(starts_.size())) return false;
  *startFrame = starts_[track - 1];
  *lengthFrames = lengths_[track - 1];
  return true;
}

// Answers even with no disc present, unlike GetTrack; 0 means no such track.
DWORD CHeadlessCdDrive::TrackStart(int track) const {
  std::lock_guard lock(mutex_);
  return track >= 1 && track <= static_cast<int>(starts_.size()) ? starts_[track - 1] : 0;
}

bool CHeadlessCdDrive::Play(DWORD fromFrame, DWORD toFrame) {
  std::lock_guard lock(mutex_);
  if (!mediaPresent_) return false;
  playing_ = true;
  playFrom_ = position_ = fromFrame;
  playTo_ = toFrame;
  playStartMs_ = timeGetTime();
  // Each accepted play is logged, also one that replaces a play still running, whose end handler
  // is not called.
  plays_.push_back({fromFrame, toFrame});
  return true;
}

// The caller must hold mutex_, which is not recursive. At 75 frames a second, 2000 ms moves the
// position 150 frames, and it stays at playTo_ once there.
DWORD CHeadlessCdDrive::PositionLocked() const {
  if (!playing_) return position_;
  const uint64_t moved = uint64_t{timeGetTime() - playStartMs_} * kCdFramesPerSecond / 1000;
  return static_cast<DWORD>(std::min<uint64_t>(playFrom_ + moved, playTo_));
}

void CHeadlessCdDrive::Stop() {
  std::lock_guard lock(mutex_);
  // Must come before playing_ is cleared, or PositionLocked would return the old stored position.
  position_ = PositionLocked();
  playing_ = false;
}

bool CHeadlessCdDrive::IsPlaying() {
  std::lock_guard lock(mutex_);
  return playing_;
}

DWORD CHeadlessCdDrive::PositionFrame() {
  std::lock_guard lock(mutex_);
  return PositionLocked();
}

void CHeadlessCdDrive::SetEndHandler(std::function<void()> handler) {
  std::lock_guard lock(mutex_);
  endHandler_ = std::move(handler);
}

void CHeadlessCdDrive::SetMediaPresent(bool present) {
  std::lock_guard lock(mutex_);
  mediaPresent_ = present;
}

void CHeadlessCdDrive::FinishPlay() {
  std::function<void()> handler;
  {
    std::lock_guard lock(mutex_);
    if (!playing_) return;
    playing_ = false;
    position_ = playTo_;
    handler = endHandler_;
  }
  // Called on a copy without the lock, so the handler can start the next play from here.
  if (handler) handler();
}

void CHeadlessCdDrive::SetPosition(DWORD frame) {
  std::lock_guard lock(mutex_);
  // Shows only while stopped; during a play the position comes from the clock, and Stop or
  // FinishPlay overwrites this value.
  position_ = frame;
}

std::vector<CHeadlessCdDrive::PlayRange> CHeadlessCdDrive::Plays() const {
  std::lock_guard lock(mutex_);
  return plays_;
}
