// The window thread's message queue. Posted messages and input share one
// queue in arrival order; when it is empty, a window with something to paint
// gets WM_PAINT, then a due timer gets WM_TIMER. Activation and size changes
// that come from the desktop are delivered as sent messages while the queue is
// read, never from inside an event pump, so a busy-waiting effect runs no
// handler of the game.
#pragma once

#include "platform/api/WinTypes.h"
#include "platform/api/WindowMessages.h"

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// Safe from any thread. False for a window that does not exist.
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the window's handler before it returns, on the calling thread (a
// thread other than the window thread that sends must keep to what is locked).
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// WM_QUIT with the code comes once every posted message has been read.
void PostQuitMessage(int exitCode);
// WM_QUIT has been posted and not yet read (a modal loop then ends).
bool IsQuitPosted();

// Waits for a message; 0 for WM_QUIT, else nonzero. Only the whole-queue form
// (no window, no range) is supported; a filter is ignored.
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT first, UINT last);
BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The message being handled: its time and the cursor position when it was queued.
DWORD GetMessageTime();

// Takes in the backend's pending events (updating the key table) without
// dispatching anything: what a busy-waiting effect calls so input still
// reaches it. On the headless backend each call is one millisecond. Only the
// thread that installed the backend pumps; on any other thread it only yields.
void PumpPlatformEvents();
// The message loop's wait between two idle passes: for an event, until the
// idle work said its next pass is due or a timer is due, whichever comes
// first (the headless backend moves its clock by its step instead).
void WaitBetweenIdlePasses();
// What the idle work says at the end of a pass: its next pass is due in that
// many milliseconds (0: at once). Taken by the next wait; 1 ms without it.
void SetNextIdlePassDue(DWORD milliseconds);

// Modal loops of boxes and dialogs count themselves here while they run.
void EnterModalLoop();
void LeaveModalLoop();
bool InModalLoop();

// Back to the state at start: no windows, classes, timers or queued messages.
// For tests that run several programs in one process.
void ResetWindowLayer();
