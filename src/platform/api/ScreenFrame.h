// The retained screen: the 800 x 600 frame behind the screen window's client
// area. Any thread may draw into it while holding its lock (through a window
// device context); the main thread presents it, and headless runs capture it.
// Pixels are 32 bits, blue, green, red, zero, rows from the top.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/api/WinTypes.h"

class CScreenFrame {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  static CScreenFrame& Instance();

  // Hold the lock while reading or writing Pixels().
  std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(mutex_); }
  DWORD* Pixels() { return pixels_.data(); }
  // Tells the presenter the frame changed.
  void MarkChanged() { changed_.store(true); }
  // True once after each change.
  bool TakeChanged() { return changed_.exchange(false); }
  // A copy of the whole frame, taken under the lock.
  std::vector<DWORD> Snapshot();
  // Black, as at start.
  void Clear();

 private:
  CScreenFrame() : pixels_(static_cast<size_t>(kWidth) * kHeight, 0) {}

  std::mutex mutex_;
  std::vector<DWORD> pixels_;
  std::atomic<bool> changed_{true};
};
