// The retained screen: the 800 x 600 frame behind the screen window's client
// area, a 32-bit top-down bitmap (blue, green, red, zero). Any thread may draw
// into it while holding its lock (window device contexts do); the main thread
// presents it, and headless runs capture it. The lock is recursive, so one
// thread may hold two window contexts at once (a copy within the screen).
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/api/GdiBitmap.h"
#include "platform/api/WinTypes.h"

class CScreenFrame {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  static CScreenFrame& Instance();

  // Hold the lock while reading or writing the pixels.
  std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock<std::recursive_mutex>(mutex_); }
  // The same lock for holders that span calls (a device context's drawing operation).
  void LockPixels() { mutex_.lock(); }
  void UnlockPixels() { mutex_.unlock(); }
  CGdiBitmap* Bitmap() { return bitmap_.get(); }
  // kWidth pixels per row, rows from the top.
  DWORD* Pixels() { return reinterpret_cast<DWORD*>(bitmap_->Bits()); }
  // Tells the presenter the frame changed.
  void MarkChanged() { changed_.store(true); }
  // True once after each change.
  bool TakeChanged() { return changed_.exchange(false); }
  // A copy of the whole frame, taken under the lock.
  std::vector<DWORD> Snapshot();
  // Black, as at start.
  void Clear();

 private:
  CScreenFrame();

  std::recursive_mutex mutex_;
  std::unique_ptr<CGdiBitmap> bitmap_;
  std::atomic<bool> changed_{true};
};
