// Message-filter hooks of the window thread: the game's modal loops (its
// boxes, sheets and dialogs, and menus) hand each message to the installed
// hooks with CallMsgFilterA before they dispatch it; a hook that answers
// nonzero eats the message.
#pragma once

#include "platform/api/WindowMessages.h"
#include "platform/api/WinTypes.h"

constexpr int WH_MSGFILTER = -1;
// Codes of the modal loop the message comes from.
constexpr int MSGF_DIALOGBOX = 0;
constexpr int MSGF_MENU = 2;

struct HHOOK__;
using HHOOK = HHOOK__*;
// code, 0, pointer to the MSG.
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

// Only WH_MSGFILTER is supported; the thread id is that of the caller or 0.
HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE instance, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
// The hooks installed after this one (the chain runs from the newest).
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
// True when a hook ate the message.
BOOL CallMsgFilterA(MSG* msg, int code);
DWORD GetCurrentThreadId();
