/*
 * Creates the one shared screen bitmap on first use, and copies or blackens it under its lock.
 */
#include "platform/api/ScreenFrame.h"

#include <cstring>

CScreenFrame::CScreenFrame() {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kWidth;
  // A negative height makes the DIB top-down, which Pixels relies on for rows from the top.
  info.bmiHeader.biHeight = -kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  bitmap_ = CGdiBitmap::Create(&info);
}

CScreenFrame& CScreenFrame::Instance() {
  static CScreenFrame frame;
  return frame;
}

std::vector<DWORD> CScreenFrame::Snapshot() {
  auto lock = Lock();
  const DWORD* pixels = Pixels();
  return std::vector<DWORD>(pixels, pixels + static_cast<size_t>(kWidth) * kHeight);
}

void CScreenFrame::Clear() {
  {
    auto lock = Lock();
    std::memset(bitmap_->Bits(), 0, bitmap_->ByteSize());
  }
  // Set after the pixels are cleared, so whoever takes the flag finds the finished frame.
  MarkChanged();
}
