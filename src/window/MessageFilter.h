// The message filter of the game's modal loops (boxes, sheets, dialogs and
// menus): an Enter that was already held when the loop opened does nothing
// there; a new press acts on its release. Tab closes a menu.
#pragma once

#include "platform/api/Hooks.h"

LRESULT MessageFilterHook(int code, WPARAM wParam, LPARAM lParam);
// Installed once for the window thread; removed with the main window.
void InstallMessageFilter();
void RemoveMessageFilter();
// Every modal loop starts from a clean state, so a release seen in an earlier
// one cannot make a held Enter press a default button.
void ResetMessageFilter();
// Bit 0: Enter was seen up; bit 1: a press came after that; 4: the press
// re-posted at its release, which may pass.
BYTE MessageFilterState();
