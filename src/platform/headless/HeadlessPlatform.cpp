#include "platform/headless/HeadlessPlatform.h"

#include "platform/api/CursorBackend.h"
#include "platform/api/MessageQueue.h"
#include "platform/api/ScreenFrame.h"

CHeadlessPlatform::CHeadlessPlatform() {
  // Every run starts from an empty window layer and a black screen.
  ResetWindowLayer();
  CScreenFrame::Instance().Clear();
  clock_.SetObserver([this](DWORD now) { windows_.OnClockMoved(now); });
  SetClockBackend(&clock_);
  SetMessageBoxBackend(&boxes_);
  SetDisplayBackend(&display_);
  SetWindowBackend(&windows_);
  SetCursorBackend(&cursors_);
}

CHeadlessPlatform::~CHeadlessPlatform() {
  SetCursorBackend(nullptr);
  ResetWindowLayer();
  SetWindowBackend(nullptr);
  SetDisplayBackend(nullptr);
  SetMessageBoxBackend(nullptr);
  SetClockBackend(nullptr);
}
