/*
 * Keeps two tables of 256 keys, one for the devices and one for the messages taken, and updates
 * both by the same rules. A change goes through Set, which settles the left, right and shared
 * modifier keys and passes single keys to SetOne. The entries are atomic one by one, but a change
 * to several of them is not one atomic step.
 */
#include "platform/api/KeyState.h"

#include <array>
#include <atomic>

#include "platform/api/VirtualKeys.h"

namespace {

struct KeyTable {
  std::array<std::atomic<bool>, 256> down{};
  std::array<std::atomic<bool>, 256> pressedSinceQuery{};
  std::array<std::atomic<bool>, 256> toggled{};
};

KeyTable g_physical;
KeyTable g_logical;

// The shared key of a left or right modifier and its two sides, or -1.
int SharedKeyOf(int vk) {
  switch (vk) {
    case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU: case VK_RMENU: return VK_MENU;
    default: return -1;
  }
}

int LeftSideOf(int shared) {
  switch (shared) {
    case VK_SHIFT: return VK_LSHIFT;
    case VK_CONTROL: return VK_LCONTROL;
    case VK_MENU: return VK_LMENU;
    default: return -1;
  }
}

// Just the step from up to down counts as a press, so auto-repeat neither flips the toggle nor
// marks a new press.
void SetOne(KeyTable& table, int vk, bool down) {
  auto index = static_cast<size_t>(vk & 0xFF);
  bool was = table.down[index].exchange(down);
  if (down && !was) {
    table.pressedSinceQuery[index] = true;
    table.toggled[index] = !table.toggled[index];
  }
}

void Set(KeyTable& table, int vk, bool down) {
  vk &= 0xFF;
  int shared = SharedKeyOf(vk);
  if (shared < 0 && LeftSideOf(vk) >= 0) {
    // A shared key given alone stands for its left side.
    shared = vk;
    vk = LeftSideOf(vk);
  }
  SetOne(table, vk, down);
  if (shared < 0) return;
  int left = LeftSideOf(shared);
  int right = left + 1;
  // The right side's code follows the left's. With both Shifts held, releasing the left keeps
  // VK_SHIFT down, because the right still holds it.
  SetOne(table, shared, table.down[static_cast<size_t>(left)] || table.down[static_cast<size_t>(right)]);
}

void Reset(KeyTable& table) {
  for (size_t i = 0; i < 256; ++i) {
    table.down[i] = false;
    table.pressedSinceQuery[i] = false;
    table.toggled[i] = false;
  }
}

}  // namespace

SHORT GetAsyncKeyState(int vk) {
  auto index = static_cast<size_t>(vk & 0xFF);
  unsigned value = g_physical.down[index] ? 0x8000u : 0u;
  // The exchange reads and clears in one step, so a press is reported to one caller only.
  if (g_physical.pressedSinceQuery[index].exchange(false)) value |= 1u;
  return static_cast<SHORT>(value);
}

SHORT GetKeyState(int vk) {
  auto index = static_cast<size_t>(vk & 0xFF);
  unsigned value = g_logical.down[index] ? 0x8000u : 0u;
  if (g_logical.toggled[index]) value |= 1u;
  return static_cast<SHORT>(value);
}

void SetPhysicalKeyState(int vk, bool down) { Set(g_physical, vk, down); }
bool IsPhysicalKeyDown(int vk) { return g_physical.down[static_cast<size_t>(vk & 0xFF)]; }
void SetLogicalKeyState(int vk, bool down) { Set(g_logical, vk, down); }

void ResetKeyStates() {
  Reset(g_physical);
  Reset(g_logical);
}
