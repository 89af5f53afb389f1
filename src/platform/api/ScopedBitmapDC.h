// A memory device context with one bitmap selected for its lifetime.
#pragma once

#include "platform/api/DeviceContext.h"

class CScopedBitmapDC {
 public:
  explicit CScopedBitmapDC(HBITMAP bitmap) : dc_(CreateCompatibleDC(nullptr)) { dc_->SelectBitmap(bitmap); }
  CScopedBitmapDC(const CScopedBitmapDC&) = delete;
  CScopedBitmapDC& operator=(const CScopedBitmapDC&) = delete;
  ~CScopedBitmapDC() { DeleteDC(dc_); }
  HDC Get() const { return dc_; }
  operator HDC() const { return dc_; }

 private:
  HDC dc_;
};
