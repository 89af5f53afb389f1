// The opcodes that configure the popup text windows: their frames, sizes and
// places, the choice popup's icons and items, the message popups' wait icons
// and line buffers. The popups are never shown; a failed image load or line
// buffer still halts the script.
#include "interpreter/ScenarioHost.h"
#include "interpreter/ScenarioInterpreter.h"
#include "ui/message/PopupMessageWnd.h"

namespace {

enum SetupFlags : BYTE { kFreeMove = 1, kSetBase = 2, kSetSize = 4, kBaseOnly = 8 };
constexpr BYTE kMessagePopups = 5;

}  // namespace

CPopupChoiceWnd* CScenarioInterpreter::PopupOf(BYTE n) {
  return n < kMessagePopups ? host.GetMessagePopup(n) : host.GetChoicePopup();
}

int CScenarioInterpreter::OpPopupSetup(DWORD) {
  const BYTE n = ReadByte();
  const LONG x = ReadValue();
  const LONG y = ReadValue();
  const LONG width = ReadValue();
  const LONG height = ReadValue();
  const BYTE flags = ReadByte();
  CPopupChoiceWnd* popup = PopupOf(n);
  if (popup == nullptr) return Completed();
  popup->SetFreeMove(flags & kFreeMove);
  if (flags & kSetBase) {
    popup->SetBasePos(x, y);
    if (!(flags & kBaseOnly)) popup->MoveTo(x, y);
  }
  // A message popup also puts its text rectangle inside the new size.
  if (flags & kSetSize) popup->SetSize(width, height);
  return Completed();
}

int CScenarioInterpreter::OpPopupPicture(DWORD) {
  const BYTE n = ReadByte();
  const BYTE skin = ReadByte();
  char name[kNameOperandSize];
  ReadName(name);
  CPopupChoiceWnd* popup = PopupOf(n);
  if (popup != nullptr && !popup->LoadSkin(skin, name)) Halt();
  return Completed();
}

int CScenarioInterpreter::OpPopupIcons(DWORD) {
  const BYTE n = ReadByte();
  const BYTE cellSize = ReadByte();
  char name[kNameOperandSize];
  ReadName(name);
  CPopupChoiceWnd* popup = PopupOf(n);
  if (popup != nullptr && !popup->LoadIcons(name, cellSize)) Halt();
  return Completed();
}

int CScenarioInterpreter::OpPopupItem(DWORD) {
  const BYTE n = ReadByte();
  const BYTE item = ReadByte();
  const LONG row = ReadValue();
  const LONG x = ReadValue();
  const LONG y = ReadValue();
  if (CPopupChoiceWnd* popup = PopupOf(n)) popup->SetItem(item, row, x, y);
  return Completed();
}

int CScenarioInterpreter::OpPopupWaitIconPicture(DWORD) {
  const BYTE n = ReadByte();
  char name[kNameOperandSize];
  ReadName(name);
  CPopupMessageWnd* popup = host.GetMessagePopup(n);
  if (popup != nullptr && !popup->LoadWaitIcon(name)) Halt();
  return Completed();
}

int CScenarioInterpreter::OpPopupWaitIcon(DWORD) {
  const BYTE n = ReadByte();
  const LONG x = ReadValue();
  const LONG y = ReadValue();
  const BYTE animation = ReadByte();
  if (CPopupMessageWnd* popup = host.GetMessagePopup(n)) {
    if (animation != 0) {
      popup->SetWaitIcon(x, y, animation);
    } else {
      popup->HideWaitIcon();
    }
  }
  return Completed();
}

int CScenarioInterpreter::OpPopupLines(DWORD) {
  const BYTE n = ReadByte();
  const BYTE count = ReadByte();
  CPopupMessageWnd* popup = host.GetMessagePopup(n);
  if (popup != nullptr && !popup->AllocLines(2 * count)) Halt();
  return Completed();
}
