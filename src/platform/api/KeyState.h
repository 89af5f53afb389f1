// Key and button state. The physical table follows the devices: the backend
// updates it as it takes events in, before any message is dispatched, so busy
// loops that pump events see a click at once. The logical table follows the
// messages: it changes when a key or button message is taken from the queue.
#pragma once

#include "platform/api/WinTypes.h"

// Bit 15: the key is down now. Bit 0: it went down since the previous call
// for that key (the call clears it).
SHORT GetAsyncKeyState(int vk);
// Bit 15: down as of the messages taken so far. Bit 0: toggled (odd number of presses).
SHORT GetKeyState(int vk);

// For the backends and the message queue. The left and right Shift, Ctrl and
// Alt keys also set the shared key (VK_SHIFT ...), which is down while either is;
// a shared key given on its own stands for the left one.
void SetPhysicalKeyState(int vk, bool down);
bool IsPhysicalKeyDown(int vk);
void SetLogicalKeyState(int vk, bool down);
// Everything up, as at start.
void ResetKeyStates();
