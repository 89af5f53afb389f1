/*
 * Translates SDL keys to virtual-key codes, for single key events and for a sweep over the
 * keyboard's state. Letters and digits are computed from the symbol; the other keys are looked up
 * by scancode in one constant table, which the sweep reads too.
 */
#include "platform/sdl/SdlKeyMap.h"

#include <iterator>

#include "platform/api/VirtualKeys.h"

namespace {

// Both Enter keys give VK_RETURN, so a code does not always lead back to one position. The main
// Enter comes first, and code that walks the table must allow for the pair.
constexpr SdlScancodeKey kKeys[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN},     {SDL_SCANCODE_KP_ENTER, VK_RETURN}, {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},    {SDL_SCANCODE_TAB, VK_TAB},         {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_LEFT, VK_LEFT},         {SDL_SCANCODE_UP, VK_UP},           {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_DOWN, VK_DOWN},         {SDL_SCANCODE_PAGEUP, VK_PRIOR},    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_HOME, VK_HOME},         {SDL_SCANCODE_END, VK_END},         {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_DELETE, VK_DELETE},     {SDL_SCANCODE_LSHIFT, VK_LSHIFT},   {SDL_SCANCODE_RSHIFT, VK_RSHIFT},
    {SDL_SCANCODE_LCTRL, VK_LCONTROL},    {SDL_SCANCODE_RCTRL, VK_RCONTROL},  {SDL_SCANCODE_LALT, VK_LMENU},
    {SDL_SCANCODE_RALT, VK_RMENU},        {SDL_SCANCODE_PAUSE, VK_PAUSE},     {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT}, {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL}, {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY}, {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT}, {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL}, {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0},      {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1}, {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3},  {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4}, {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6},  {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7}, {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8},
    {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9},  {SDL_SCANCODE_F1, VK_F1},           {SDL_SCANCODE_F2, VK_F2},
    {SDL_SCANCODE_F3, VK_F3},             {SDL_SCANCODE_F4, VK_F4},           {SDL_SCANCODE_F5, VK_F5},
    {SDL_SCANCODE_F6, VK_F6},             {SDL_SCANCODE_F7, VK_F7},           {SDL_SCANCODE_F8, VK_F8},
    {SDL_SCANCODE_F9, VK_F9},             {SDL_SCANCODE_F10, VK_F10},         {SDL_SCANCODE_F11, VK_F11},
    {SDL_SCANCODE_F12, VK_F12},
};

}  // namespace

// SDLK_c lies 2 after SDLK_a and so gives 'A' + 2, which is 'C'. Keypad digits have symbols of
// their own outside the '0' to '9' range, so they fall through to the table and become VK_NUMPAD
// codes.
int VirtualKeyOfSdlKey(const SDL_Keysym& key) {
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return 'A' + (key.sym - SDLK_a);
  if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return '0' + (key.sym - SDLK_0);
  for (const SdlScancodeKey& entry : kKeys)
    if (entry.scancode == key.scancode) return entry.vk;
  return 0;
}

const SdlScancodeKey* SdlScancodeKeys(int* count) {
  *count = static_cast<int>(std::size(kKeys));
  // The table is static, so the pointer stays valid and the caller must not free it.
  return kKeys;
}
