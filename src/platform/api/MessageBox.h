// Message boxes. The caller's text and caption are code-page bytes; the layer
// turns them into UTF-8 for the backend, which shows the box (a desktop box)
// or records it and answers by policy (headless). The call returns when the
// box is answered, so nothing of the game runs meanwhile: no idle pass, no
// dispatch of queued input.
#pragma once

#include <string>
#include <vector>

#include "platform/api/WinTypes.h"

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_ICONHAND = MB_ICONSTOP;
constexpr UINT MB_ICONERROR = MB_ICONSTOP;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_DEFBUTTON1 = 0x0;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_APPLMODAL = 0x0;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_SETFOREGROUND = 0x10000;
constexpr UINT MB_TOPMOST = 0x40000;
constexpr UINT MB_TYPEMASK = 0xF;
constexpr UINT MB_ICONMASK = 0xF0;
constexpr UINT MB_DEFMASK = 0xF00;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Returns the answer (IDOK ...), or 0 when no box could be shown.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

// One box as the backend receives it: caption and text in UTF-8.
struct MessageBoxRequest {
  HWND owner = nullptr;
  std::string caption;
  std::string text;
  UINT type = MB_OK;
};

class IMessageBoxBackend {
 public:
  virtual ~IMessageBoxBackend() = default;
  virtual int Show(const MessageBoxRequest& request) = 0;
};

void SetMessageBoxBackend(IMessageBoxBackend* backend);

// The buttons of a box type in their order on the box, and the one that Enter
// presses (MB_DEFBUTTON2/3 pick the second or third).
std::vector<int> MessageBoxButtons(UINT type);
int MessageBoxDefaultButton(UINT type);
// The answer Esc or the close box gives: Cancel when the box has it, OK for a
// box that has only OK, otherwise 0 (the box cannot be dismissed that way).
int MessageBoxCancelAnswer(UINT type);
// The button's label in English ("OK", "Yes" ...).
const char* MessageBoxButtonLabel(int answer);
