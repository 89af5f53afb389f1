/*
 * Keeps tables of key combinations and turns a matching key press into a command. Creating a table
 * copies the caller's entries, and destroying it frees them. Translation tries the entries in
 * order and sends the command of the first match before it returns.
 */
#include "platform/api/Accelerators.h"

#include "platform/api/KeyState.h"
#include "platform/api/MessageQueue.h"
#include "platform/api/VirtualKeys.h"

namespace {

bool Held(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

bool ModifiersMatch(const ACCEL& entry) {
  // Modifiers must agree both ways: an entry for Ctrl+S does not match while Shift is also held.
  return Held(VK_SHIFT) == ((entry.fVirt & FSHIFT) != 0) && Held(VK_CONTROL) == ((entry.fVirt & FCONTROL) != 0) &&
         Held(VK_MENU) == ((entry.fVirt & FALT) != 0);
}

}  // namespace

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count) {
  if (!entries || count <= 0) return nullptr;
  auto* table = new HACCEL__;
  table->entries.assign(entries, entries + count);
  return table;
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  delete table;
  return table ? TRUE : FALSE;
}

int TranslateAcceleratorA(HWND hwnd, HACCEL table, MSG* msg) {
  if (!table || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return 0;
  for (const ACCEL& entry : table->entries) {
    if (!(entry.fVirt & FVIRTKEY) || entry.key != msg->wParam || !ModifiersMatch(entry)) continue;
    SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
    return 1;
  }
  return 0;
}
