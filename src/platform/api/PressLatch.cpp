/*
 * Decides for each key code whether its release may go out at once or must wait. A press marks its
 * record queued, and Taken stamps it with the current pass count. HoldRelease parks a release that
 * comes too early, and PassEnded or TakeAllHeld later hands it back and clears the record.
 */
#include "platform/api/PressLatch.h"

void CPressLatch::SetLoopRunning(bool running) {
  Reset();
  loopRunning_ = running;
}

void CPressLatch::Pressed(int vk) {
  if (!loopRunning_) return;
  Key& key = Of(vk);
  key = Key{};
  key.stage = Stage::kQueued;
}

void CPressLatch::Taken(int vk) {
  Key& key = Of(vk);
  if (key.stage != Stage::kQueued) return;
  key.stage = Stage::kTaken;
  key.takenIn = passesBegun_;
}

bool CPressLatch::HoldRelease(int vk, int x, int y) {
  Key& key = Of(vk);
  // Taken at pass count 5 and released while the count is still 5: no pass has begun since, so
  // polling may have missed the key.
  const bool unseen = key.stage == Stage::kQueued || (key.stage == Stage::kTaken && key.takenIn == passesBegun_);
  if (!loopRunning_ || !unseen) {
    key = Key{};
    return false;
  }
  key.releaseHeld = true;
  key.heldIn = passesBegun_;
  key.x = x;
  key.y = y;
  return true;
}

bool CPressLatch::ResumeHeld(int vk) {
  Key& key = Of(vk);
  if (!key.releaseHeld) return false;
  key.releaseHeld = false;
  return true;
}

// A press message that was never taken (dropped with its window's queue) must
// not keep the key down for ever: its release goes after a second pass.
bool CPressLatch::IsDue(const Key& key) const {
  if (!key.releaseHeld) return false;
  if (key.stage == Stage::kTaken && passesBegun_ > key.takenIn) return true;
  // Held at count 5 with its press never taken, a release stays at count 6 and goes when pass 7
  // ends (7 > 5 + 1).
  return passesBegun_ > key.heldIn + 1;
}

std::vector<CPressLatch::Release> CPressLatch::TakeHeld(bool onlyDue) {
  std::vector<Release> taken;
  for (int vk = 0; vk < static_cast<int>(keys_.size()); ++vk) {
    Key& key = keys_[static_cast<std::size_t>(vk)];
    if (!key.releaseHeld || (onlyDue && !IsDue(key))) continue;
    taken.push_back({vk, key.x, key.y});
    key = Key{};
  }
  return taken;
}

std::vector<CPressLatch::Release> CPressLatch::PassEnded() { return TakeHeld(true); }

std::vector<CPressLatch::Release> CPressLatch::TakeAllHeld() { return TakeHeld(false); }

void CPressLatch::Reset() {
  keys_.fill(Key{});
  passesBegun_ = 0;
}
