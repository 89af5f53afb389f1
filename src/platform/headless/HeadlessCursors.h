// Cursors in a headless run: no desktop, only a record of what would show.
// Each desktop cursor remembers the shape or the frame it was made from, and
// every show is counted, so tests see which cursor the game put up and how
// often it asked.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/api/CursorBackend.h"

class CHeadlessCursors final : public ICursorBackend {
 public:
  struct Made {
    std::optional<SystemCursorShape> shape;
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
  };

  void* CreateSystemCursor(SystemCursorShape shape) override;
  void* CreateImageCursor(const CursorFrame& frame) override;
  void DestroyCursor(void* cursor) override;
  void ShowCursor(void* cursor) override;
  void CaptureMouse(bool capture) override { captured_ = capture; }

  // What the last show put up (null: nothing, or hidden).
  const Made* Shown() const { return shown_; }
  int ShowCount() const { return showCount_; }
  bool Captured() const { return captured_; }
  std::size_t LiveCursors() const { return made_.size(); }

 private:
  std::vector<std::unique_ptr<Made>> made_;
  const Made* shown_ = nullptr;
  int showCount_ = 0;
  bool captured_ = false;
};
