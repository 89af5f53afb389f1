// The demo's scenes as its scripts build them, composed from the drawn
// pictures, for the end-to-end tests of both backends.
#pragma once

#include "e2e/DemoGame.h"

namespace demo::scenes {

using demo::DrawnPicture;
using demo::ExpectedScreen;

// The scenes, as the script builds them.
inline Picture Title() { return ExpectedScreen().Opaque(DrawnPicture("PXD1/TITLE")).GetPicture(); }
inline ExpectedScreen Evening() {
  return ExpectedScreen().Opaque(DrawnPicture("PXD/EVENING")).Keyed(DrawnPicture("PXD/KEEPER"), 500, 300);
}
// Message window 0 at its place, its text one line at the top of its text
// area (16 pixels in from the frame's corner).
constexpr int kWindowX = 40, kWindowY = 455;
constexpr RECT kTextLine = {kWindowX + 16, kWindowY + 16, kWindowX + 704, kWindowY + 48};
// The frame with its menu, skip and auto buttons in their normal looks, the
// first of the four looks side by side on each button's sheet.
inline ExpectedScreen EveningWithMessageWindow(int menuLook = 0) {
  constexpr RECT kNormalLook = {0, 0, 64, 24};
  const RECT menu = {64 * menuLook, 0, 64 * menuLook + 64, 24};
  return Evening()
      .Keyed(DrawnPicture("PXD/MSGWIN"), kWindowX, kWindowY)
      .OpaquePart(DrawnPicture("PXD/m_menu.px3"), menu, kWindowX + 488, kWindowY + 98)
      .OpaquePart(DrawnPicture("PXD/m_skip.px3"), kNormalLook, kWindowX + 560, kWindowY + 98)
      .OpaquePart(DrawnPicture("PXD/m_auto.px3"), kNormalLook, kWindowX + 632, kWindowY + 98);
}
inline Picture EveningWithMessageFrame() { return EveningWithMessageWindow().GetPicture(); }
// The menu button of the message window, in screen coordinates.
constexpr POINT kMenuButton = {kWindowX + 488 + 32, kWindowY + 98 + 12};
// The system menu over the frozen evening: its buttons (140 x 36, the looks
// side by side on the sheet, one row a button) at x 600. Save and the message
// log are disabled: the demo enables no quick save and logs nothing.
constexpr int kMenuButtonRows[] = {0, 1, 2, 3, 4, 5};
constexpr int kMenuButtonY[] = {100, 150, 200, 250, 300, 400};
inline Picture MenuOverEvening(int hoverRow) {
  ExpectedScreen screen = EveningWithMessageWindow();
  const Picture sheet = DrawnPicture("PXD/MENU.px3");
  for (int row : kMenuButtonRows) {
    const int look = row == 0 || row == 3 ? 3 : row == hoverRow ? 1 : 0;
    screen.OpaquePart(sheet, RECT{140 * look, 36 * row, 140 * look + 140, 36 * row + 36}, 600, kMenuButtonY[row]);
  }
  return screen.GetPicture();
}
inline ExpectedScreen Asking() { return Evening().Blended(DrawnPicture("PXD/ASK"), 100, 40); }
// The two buttons of the question are its click regions; the one under the
// mouse is lit by an exclusive-or of its colour.
constexpr int kYesLeft = 220;
constexpr int kNoLeft = 440;
inline Picture AskingWithHighlight(int regionLeft) {
  return Asking().Inverted(regionLeft, 124, 140, 48, 0x50, 0x50, 0x20).GetPicture();
}
inline Picture Night(int lanterns) {
  ExpectedScreen screen = ExpectedScreen().Opaque(DrawnPicture("PXD1/NIGHT"));
  const Picture lantern = DrawnPicture("PXD/LAMP");
  for (int i = 0; i < lanterns; ++i) screen.Keyed(lantern, 150 + 230 * i, 300 - 50 * i);
  return screen.GetPicture();
}
inline Picture EndCard() { return ExpectedScreen().Opaque(DrawnPicture("PXD1/THEEND")).GetPicture(); }

}  // namespace demo::scenes
