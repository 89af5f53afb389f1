#include "platform/headless/HeadlessPlatform.h"

CHeadlessPlatform::CHeadlessPlatform() {
  SetClockBackend(&clock_);
  SetMessageBoxBackend(&boxes_);
  SetDisplayBackend(&display_);
}

CHeadlessPlatform::~CHeadlessPlatform() {
  SetDisplayBackend(nullptr);
  SetMessageBoxBackend(nullptr);
  SetClockBackend(nullptr);
}
