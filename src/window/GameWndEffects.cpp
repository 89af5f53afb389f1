// What the effect opcodes ask of the main window: the threaded fade's
// bookkeeping and the whole-screen redraw that ends the effect threads.
#include "window/GameWnd.h"

void CGameWnd::HoldForThreadedFade() {
  fadeSavedRightClick = rightClickOn;
  rightClickOn = 0;
  fadeCompletionPending = 1;
}

void CGameWnd::SetThreadedFadeRunning(bool running) { fadeThreadRunning.store(running ? 1 : 0); }

void CGameWnd::RedrawScreen() {
  static constexpr RECT kScreen{0, 0, 800, 600};
  RedrawNow(&kScreen, FALSE);
  UpdateWindow();
}
