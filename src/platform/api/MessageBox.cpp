#include "platform/api/MessageBox.h"

#include <algorithm>
#include <atomic>

#include "platform/api/CodePage.h"
#include "platform/api/MessageQueue.h"
#include "platform/api/Window.h"

namespace {
std::atomic<IMessageBoxBackend*> g_boxes{nullptr};

// Box texts are in the game language's code page (the locale's until the
// application has chosen its language), even before any text was measured
// and whatever the desktop's locale.
std::string DisplayText(const char* bytes) {
  return bytes ? ConvertToUtf8(GetTextCodePage(), bytes) : std::string();
}
}  // namespace

void SetMessageBoxBackend(IMessageBoxBackend* backend) { g_boxes.store(backend); }

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
  IMessageBoxBackend* backend = g_boxes.load();
  if (!backend) return 0;
  MessageBoxRequest request;
  request.owner = owner;
  // Windows shows "Error" for a box without caption.
  request.caption = caption ? DisplayText(caption) : std::string("Error");
  request.text = DisplayText(text);
  request.type = type;
  // The box is modal: its owner takes no input while it is open.
  bool disableOwner = owner && IsWindowEnabled(owner);
  if (disableOwner) EnableWindow(owner, FALSE);
  EnterModalLoop();
  int answer = backend->Show(request);
  LeaveModalLoop();
  if (disableOwner) EnableWindow(owner, TRUE);
  return answer;
}

std::vector<int> MessageBoxButtons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

int MessageBoxDefaultButton(UINT type) {
  std::vector<int> buttons = MessageBoxButtons(type);
  size_t index = (type & MB_DEFMASK) == MB_DEFBUTTON3 ? 2 : (type & MB_DEFMASK) == MB_DEFBUTTON2 ? 1 : 0;
  return index < buttons.size() ? buttons[index] : buttons.front();
}

int MessageBoxCancelAnswer(UINT type) {
  std::vector<int> buttons = MessageBoxButtons(type);
  if (std::find(buttons.begin(), buttons.end(), IDCANCEL) != buttons.end()) return IDCANCEL;
  return buttons.size() == 1 ? IDOK : 0;
}

const char* MessageBoxButtonLabel(int answer) {
  switch (answer) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    default: return "";
  }
}
