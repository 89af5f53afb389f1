// Inside the window layer: a press is never lost. A touchpad's tap (or any
// quick click or key) can bring a press and its release between two idle
// passes; the program looks for presses both in its messages and by polling
// once per pass, so such a press would leave no trace. The latch holds the
// release back: the key reads as down, and its release message waits, until
// an idle pass that began after the press message was taken has ended. So the
// pair counts as one press and one release for the messages, the key state
// and every wait that polls. Nothing is held while no idle loop runs.
#pragma once

#include <array>
#include <vector>

class CPressLatch {
 public:
  struct Release {
    int vk = 0;
    int x = 0;  // where a button went up, in client coordinates
    int y = 0;
  };

  void SetLoopRunning(bool running);
  bool LoopRunning() const { return loopRunning_; }

  // The message of a first press of vk was queued (a repeat is no new press).
  void Pressed(int vk);
  // The queue handed that message out.
  void Taken(int vk);
  // True when the release of vk must wait; the latch keeps it.
  bool HoldRelease(int vk, int x, int y);
  // A press again while the release is held: for the program the key never
  // went up, so the press is no new one (true) and the held release is dropped.
  bool ResumeHeld(int vk);

  void PassBegins() { ++passesBegun_; }
  // The held releases that the pass just ended has made due.
  std::vector<Release> PassEnded();
  // Every held release, for a modal loop that starts (it runs no idle pass).
  std::vector<Release> TakeAllHeld();
  void Reset();

 private:
  enum class Stage { kIdle, kQueued, kTaken };
  struct Key {
    Stage stage = Stage::kIdle;
    unsigned takenIn = 0;  // passes begun when the press was taken
    bool releaseHeld = false;
    unsigned heldIn = 0;
    int x = 0;
    int y = 0;
  };
  Key& Of(int vk) { return keys_[static_cast<unsigned>(vk) & 0xFFu]; }
  bool IsDue(const Key& key) const;
  // Takes the held releases, only those due or all of them.
  std::vector<Release> TakeHeld(bool onlyDue);

  std::array<Key, 256> keys_{};
  unsigned passesBegun_ = 0;
  bool loopRunning_ = false;
};
