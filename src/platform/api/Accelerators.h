// Accelerator tables: key combinations turned into WM_COMMAND before the key
// message is dispatched (the key message itself is then not dispatched).
#pragma once

#include <vector>

#include "platform/api/WinTypes.h"
#include "platform/api/WindowMessages.h"

constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
  BYTE fVirt = FVIRTKEY;
  WORD key = 0;
  WORD cmd = 0;
};

struct HACCEL__ {
  std::vector<ACCEL> entries;
};
using HACCEL = HACCEL__*;

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// For WM_KEYDOWN and WM_SYSKEYDOWN of a listed key whose Shift, Ctrl and Alt
// state (as of the messages taken so far) is the entry's: sends WM_COMMAND
// with the command (high word 1) to the window and returns true.
int TranslateAcceleratorA(HWND hwnd, HACCEL table, MSG* msg);
