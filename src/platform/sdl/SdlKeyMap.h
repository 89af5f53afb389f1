// The virtual-key code of an SDL key: letters and digits by the key's symbol
// (so the keyboard layout counts), the others by their position.
#pragma once

#include <SDL.h>

// 0 for keys the game has no code for.
int VirtualKeyOfSdlKey(const SDL_Keysym& key);
// Every position the table knows, with its code, for re-reading the keyboard's state.
struct SdlScancodeKey {
  SDL_Scancode scancode;
  int vk;
};
const SdlScancodeKey* SdlScancodeKeys(int* count);
