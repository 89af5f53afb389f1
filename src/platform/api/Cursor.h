// Cursors: the shared system cursors, cursors made from cursor files in
// memory, the cursor shown over the window, its animation, and mouse capture.
// Window thread only, like the rest of the window layer.
#pragma once

#include <span>

#include "platform/api/CursorFile.h"
#include "platform/api/WinTypes.h"

// Names of the system cursors, as LoadCursorA takes them with no instance.
inline const char* const IDC_ARROW = reinterpret_cast<const char*>(32512);
inline const char* const IDC_IBEAM = reinterpret_cast<const char*>(32513);
inline const char* const IDC_WAIT = reinterpret_cast<const char*>(32514);
inline const char* const IDC_CROSS = reinterpret_cast<const char*>(32515);
inline const char* const IDC_UPARROW = reinterpret_cast<const char*>(32516);
inline const char* const IDC_SIZENWSE = reinterpret_cast<const char*>(32642);
inline const char* const IDC_SIZENESW = reinterpret_cast<const char*>(32643);
inline const char* const IDC_SIZEWE = reinterpret_cast<const char*>(32644);
inline const char* const IDC_SIZENS = reinterpret_cast<const char*>(32645);
inline const char* const IDC_SIZEALL = reinterpret_cast<const char*>(32646);
inline const char* const IDC_NO = reinterpret_cast<const char*>(32648);
inline const char* const IDC_APPSTARTING = reinterpret_cast<const char*>(32650);

// With no instance: the shared system cursor of that name (the same handle on
// every call; DestroyCursor leaves it), or null for an unknown name. The
// program has no cursor resources, so any instance gives null.
HCURSOR LoadCursorA(HINSTANCE instance, const char* name);
// A cursor of the caller's own from the bytes of a cursor, icon or animated
// cursor file (CursorFile.h), or null when they are none.
HCURSOR LoadCursorFromMemory(std::span<const BYTE> file);
HCURSOR CreateCursorFromImage(const CursorImage& image);
// Frees a cursor made from a file or an image; a shown one is taken off first.
BOOL DestroyCursor(HCURSOR cursor);

// Shows the cursor over the window (null: none) and returns the one before.
// Every call reaches the backend, even for the cursor already shown.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Moves an animated cursor on to the frame its rates give for the clock's
// time; nothing for a still cursor. The backend calls it as it polls.
void AnimateCursor();

// The window that keeps the mouse's events while a button is held outside it.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
