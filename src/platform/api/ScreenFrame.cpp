#include "platform/api/ScreenFrame.h"

#include <algorithm>

CScreenFrame& CScreenFrame::Instance() {
  static CScreenFrame frame;
  return frame;
}

std::vector<DWORD> CScreenFrame::Snapshot() {
  auto lock = Lock();
  return pixels_;
}

void CScreenFrame::Clear() {
  {
    auto lock = Lock();
    std::fill(pixels_.begin(), pixels_.end(), 0);
  }
  MarkChanged();
}
