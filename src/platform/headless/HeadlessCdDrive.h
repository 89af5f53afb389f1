// A CD drive for headless runs: a disc of the given track lengths whose play
// position moves with the layer's clock (75 frames a second). The run says
// when a play reaches its end and may move the position, as a disc changed by
// hand would. Installed only where a run wants a CD; the headless platform
// itself has none.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/api/CdAudioDrive.h"

class CHeadlessCdDrive final : public ICdAudioDrive {
 public:
  struct PlayRange {
    DWORD from = 0;
    DWORD to = 0;
    bool operator==(const PlayRange&) const = default;
  };
  // The first track starts after the usual two seconds of lead-in.
  static constexpr DWORD kFirstTrackFrame = 150;

  explicit CHeadlessCdDrive(std::vector<DWORD> trackFrames, char letter = 'D');
  ~CHeadlessCdDrive() override;

  char Letter() override { return letter_; }
  bool IsMediaPresent() override;
  int TrackCount() override;
  bool GetTrack(int track, DWORD* startFrame, DWORD* lengthFrames) override;
  bool Play(DWORD fromFrame, DWORD toFrame) override;
  void Stop() override;
  bool IsPlaying() override;
  DWORD PositionFrame() override;
  void SetEndHandler(std::function<void()> handler) override;

  void SetMediaPresent(bool present);
  // The play reaches its end now: the position goes to it and the end handler runs.
  void FinishPlay();
  void SetPosition(DWORD frame);
  std::vector<PlayRange> Plays() const;
  DWORD TrackStart(int track) const;

 private:
  DWORD PositionLocked() const;

  const char letter_;
  mutable std::mutex mutex_;
  std::vector<DWORD> starts_;
  std::vector<DWORD> lengths_;
  bool mediaPresent_ = true;
  bool playing_ = false;
  DWORD position_ = 0;
  DWORD playFrom_ = 0;
  DWORD playTo_ = 0;
  DWORD playStartMs_ = 0;
  std::vector<PlayRange> plays_;
  std::function<void()> endHandler_;
};
