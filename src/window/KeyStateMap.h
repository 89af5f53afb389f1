// Pressed and released bits for the 256 virtual keys (the mouse buttons as
// keys 1 and 2), kept by the main window's input handlers, and the confirm
// test with which the screen effects end early. One exists while the program
// runs; g_keyStateMap points to it.
#pragma once

#include <array>

#include "platform/api/WinTypes.h"

class CKeyStateMap {
 public:
  static constexpr int kWordCount = 8;

  CKeyStateMap() = default;
  virtual ~CKeyStateMap() = default;

  // The key is taken modulo 256.
  void KeyDown(int vk);
  void KeyUp(int vk);
  bool IsPressed(int vk) const;
  bool IsReleased(int vk) const;
  // Every bit of both tables cleared.
  void Clear();

  // True once per physical press of the left button or Enter, and on every
  // call while Ctrl or Shift is held. Each call first takes in the pending
  // device events, so a loop that waits on the clock still sees the press.
  bool IsConfirmPressed();

  std::array<DWORD, kWordCount> pressed{};
  std::array<DWORD, kWordCount> released{};

 private:
  // A press this map has seen ends once the key is physically up again: the
  // bit is cleared, and the answer is false either way.
  bool ForgetPressWhenReleased(int vk);
  static bool IsPhysicallyDown(int vk);
};

// The program's key-state map, or null before start-up made it.
extern CKeyStateMap* g_keyStateMap;
