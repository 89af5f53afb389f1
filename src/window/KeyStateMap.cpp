/*
 * Records key presses and releases in two bit tables and answers from them whether the player
 * confirms. KeyDown and KeyUp move a key's bit from one table to the other, so after either call
 * it is set in just one. The confirm test combines these bits with the physical key state.
 */
#include "window/KeyStateMap.h"

#include "platform/api/KeyState.h"
#include "platform/api/MessageQueue.h"
#include "platform/api/VirtualKeys.h"

CKeyStateMap* g_keyStateMap = nullptr;

namespace {

// Key 65, for example, is bit 1 of word 2, as 65 = 2 * 32 + 1.
constexpr DWORD BitOf(int vk) { return DWORD{1} << (static_cast<unsigned>(vk) & 0xFFu) % 32u; }
constexpr size_t WordOf(int vk) { return (static_cast<unsigned>(vk) & 0xFFu) / 32u; }

}  // namespace

void CKeyStateMap::KeyDown(int vk) {
  pressed[WordOf(vk)] |= BitOf(vk);
  released[WordOf(vk)] &= ~BitOf(vk);
}

void CKeyStateMap::KeyUp(int vk) {
  released[WordOf(vk)] |= BitOf(vk);
  pressed[WordOf(vk)] &= ~BitOf(vk);
}

bool CKeyStateMap::IsPressed(int vk) const { return (pressed[WordOf(vk)] & BitOf(vk)) != 0; }

bool CKeyStateMap::IsReleased(int vk) const { return (released[WordOf(vk)] & BitOf(vk)) != 0; }

void CKeyStateMap::Clear() {
  pressed.fill(0);
  released.fill(0);
}

bool CKeyStateMap::IsPhysicallyDown(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

bool CKeyStateMap::ForgetPressWhenReleased(int vk) {
  if (!IsPhysicallyDown(vk)) pressed[WordOf(vk)] &= ~BitOf(vk);
  return false;
}

bool CKeyStateMap::IsConfirmPressed() {
  PumpPlatformEvents();
  if (IsPressed(VK_LBUTTON)) return ForgetPressWhenReleased(VK_LBUTTON);
  if (IsPressed(VK_RETURN)) return ForgetPressWhenReleased(VK_RETURN);
  if (IsPhysicallyDown(VK_CONTROL) || IsPhysicallyDown(VK_SHIFT)) return true;
  for (int vk : {VK_LBUTTON, VK_RETURN}) {
    if (IsPhysicallyDown(vk)) {
      // With the bit set, the next call ends at the tests above, so a held key does not confirm
      // again.
      pressed[WordOf(vk)] |= BitOf(vk);
      return true;
    }
  }
  return false;
}
