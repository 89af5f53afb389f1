/*
 * Hands out the address of a heap record as the cursor handle, so a handle stays good while the
 * list around it grows, until that cursor is destroyed.
 */
#include "platform/headless/HeadlessCursors.h"

#include <algorithm>

void* CHeadlessCursors::CreateSystemCursor(SystemCursorShape shape) {
  made_.push_back(std::make_unique<Made>(Made{shape}));
  return made_.back().get();
}

void* CHeadlessCursors::CreateImageCursor(const CursorFrame& frame) {
  made_.push_back(std::make_unique<Made>(Made{std::nullopt, frame.width, frame.height, frame.hotX, frame.hotY}));
  return made_.back().get();
}

void CHeadlessCursors::DestroyCursor(void* cursor) {
  // Cleared before the record is freed, or Shown() would point at freed memory.
  if (shown_ == cursor) shown_ = nullptr;
  std::erase_if(made_, [cursor](const auto& m) { return m.get() == cursor; });
}

void CHeadlessCursors::ShowCursor(void* cursor) {
  ++showCount_;
  shown_ = static_cast<const Made*>(cursor);
}
