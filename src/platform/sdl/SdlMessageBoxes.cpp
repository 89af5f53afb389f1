/*
 * Turns a message box request into SDL's box data, runs the box and returns the chosen answer.
 * Each button's id is the answer itself, so the pressed id needs no translation back.
 */
#include "platform/sdl/SdlMessageBoxes.h"

#include <SDL.h>

#include <cstdio>
#include <vector>

namespace {

Uint32 IconFlags(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONSTOP: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
  }
}

std::vector<SDL_MessageBoxButtonData> Buttons(UINT type) {
  // One button may match both answers, as a lone button can, and then carries both the Enter and
  // the Esc flag.
  int enterAnswer = MessageBoxDefaultButton(type);
  int escapeAnswer = MessageBoxCancelAnswer(type);
  std::vector<SDL_MessageBoxButtonData> buttons;
  for (int answer : MessageBoxButtons(type)) {
    SDL_MessageBoxButtonData button{};
    button.buttonid = answer;
    button.text = MessageBoxButtonLabel(answer);
    if (answer == enterAnswer) button.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (answer == escapeAnswer) button.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons.push_back(button);
  }
  return buttons;
}

}  // namespace

int CSdlMessageBoxes::Show(const MessageBoxRequest& request) {
  // SDL gets only a pointer to this array, so the vector must live until the box has closed.
  std::vector<SDL_MessageBoxButtonData> buttons = Buttons(request.type);
  SDL_MessageBoxData data{};
  data.flags = IconFlags(request.type) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  data.window = host_.Window();
  data.title = request.caption.c_str();
  data.message = request.text.c_str();
  data.numbuttons = static_cast<int>(buttons.size());
  data.buttons = buttons.data();
  int pressed = 0;
  int shown = SDL_ShowMessageBox(&data, &pressed);
  // Runs before the result is looked at, so input and focus changes are cleared up after a failed
  // box as well.
  host_.ForgetEventsOfModalBox();
  if (shown != 0) {
    // No desktop to show it on: the text still reaches the player's terminal.
    std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
    return 0;
  }
  // Closing the box without a button answers as Esc would.
  if (pressed < 0) return MessageBoxCancelAnswer(request.type);
  return pressed;
}
