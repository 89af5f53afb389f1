// How a backend reports the desktop's events to the window layer. Each call
// updates the physical key table at once and queues the messages for the
// screen window, in the order and form the Windows handlers expect. Points are
// client coordinates of the screen window (they may lie outside it). While
// the message loop runs its idle passes, the release of a key or button whose
// press no pass has seen yet waits for one (PressLatch.h).
#pragma once

#include "platform/api/WinTypes.h"

void InputMouseMove(int x, int y);
// vk: VK_LBUTTON, VK_RBUTTON or VK_MBUTTON.
void InputMouseButton(int vk, bool down, int x, int y);
// delta in WHEEL_DELTA units (120 per notch, positive away from the player).
void InputMouseWheel(int delta);
// The cursor left the client area for a point in screen coordinates.
void InputCursorOutside(int screenX, int screenY);
// repeat: an auto-repeated press of a key already down.
void InputKey(int vk, bool down, bool repeat);
// The game gained or lost the desktop's focus.
void InputActivate(bool active);
// The desktop minimized or restored the window.
void InputMinimize(bool minimized);
// The close box (or the desktop's close request).
void InputClose();
// A command handed in from outside the game (another program, a test's
// script): WM_COMMAND with the id, posted to the screen window as
// PostMessage would, whatever has the input. False when there is no window.
bool InputCommand(UINT id);

// For the message loop: it runs (the latch holds releases only then), and
// each idle pass begins and ends.
void InputIdleLoopRunning(bool running);
void InputIdlePassBegins();
void InputIdlePassEnded();
// Hands on every release the latch holds (a modal loop starts).
void InputReleaseHeldPresses();
