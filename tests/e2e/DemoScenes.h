// The demo's scenes as its scripts build them, composed from the drawn
// pictures, for the end-to-end tests of both backends.
#pragma once

#include <initializer_list>
#include <vector>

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
// The end card with its star lit (the last of its three cels, copied opaque)
// and the line that counts the lanterns, whose glyphs the text check covers.
constexpr RECT kLanternLine = {326, 416, 560, 442};
inline Picture EndCard() {
  const Picture star = ReadPicture(BuildDir() / "demo-build" / "anim" / "PXD1" / "STAR.png");
  return ExpectedScreen()
      .Opaque(DrawnPicture("PXD1/THEEND"))
      .OpaquePart(star, RECT{48, 0, 72, 24}, 388, 130)
      .GetPicture();
}

// The options screen over its panel: the panel picture and parts of the
// sheet at their places (each look is the sheet's part over the panel).
inline ExpectedScreen OptionsPanel() {
  const Picture panel = DrawnPicture("PXD/op_h.px1");
  return ExpectedScreen().MaskedPart(panel, demo::PartsTable("PXD/op_h.px1")[1]);
}
inline ExpectedScreen& WithOptionParts(ExpectedScreen& screen, std::initializer_list<int> parts) {
  const Picture sheet = DrawnPicture("PXD/op_p.px3");
  const std::vector<demo::DrawnPart> table = demo::PartsTable("PXD/op_p.px3");
  for (int part : parts) screen.MaskedPart(sheet, table[part]);
  return screen;
}
// The bottom row of the options screen: help, title, quit, OK and cancel.
constexpr RECT kOptionButtons = {64, 480, 760, 512};
inline Picture OptionButtons() {
  ExpectedScreen screen = OptionsPanel();
  return WithOptionParts(screen, {4, 7, 1, 71, 74}).GetPicture();
}
// The music row with the slider at `value`, lit: the panel's strip, the
// track, the fill up to the knob's centre and the knob (parts 104, 106, 136).
constexpr RECT kMusicRow = {456, 124, 760, 140};
inline Picture MusicSliderLit(int value) {
  ExpectedScreen screen = OptionsPanel();
  const Picture sheet = DrawnPicture("PXD/op_p.px3");
  const std::vector<demo::DrawnPart> table = demo::PartsTable("PXD/op_p.px3");
  const int knobLeft = 456 + value * 288 / 255;
  screen.MaskedPart(sheet, table[104]);
  demo::DrawnPart fill = table[106];
  fill.source.right = fill.source.left + (knobLeft + 8 - fill.at.x);
  screen.MaskedPart(sheet, fill);
  demo::DrawnPart knob = table[136];
  knob.at = POINT{knobLeft, 124};
  screen.MaskedPart(sheet, knob);
  return screen.GetPicture();
}

// The information page with the thumb at `thumbY`: the frame, the page with
// the overlays the demo's flags reveal drawn onto it, moved up by its offset,
// and the thumb. Every keyed draw blends by the drawn picture's opacity.
inline Picture InfoPage(int thumbY) {
  const int offset = thumbY * 100 / 450 * 1800 / 100;
  Picture page = DrawnPicture("PXD/cha_h.px1");
  const struct {
    const char* sheet;
    std::initializer_list<int> parts;
  } overlays[] = {{"PXD/cha_cgo.px1", {1}}, {"PXD/cha_cgt.px1", {2}}, {"PXD/cha_cgw.px1", {3}},
                  {"PXD/cha_p1.px1", {1, 2}}, {"PXD/cha_p2.px1", {1, 2}}};
  for (const auto& overlay : overlays) {
    const Picture sheet = DrawnPicture(overlay.sheet);
    const std::vector<demo::DrawnPart> table = demo::PartsTable(overlay.sheet);
    for (int part : overlay.parts) {
      const demo::DrawnPart& p = table[part];
      for (int row = p.source.top; row < p.source.bottom; ++row)
        for (int column = p.source.left; column < p.source.right; ++column) {
          const std::uint8_t* src = sheet.Pixel(column, row);
          std::uint8_t* dst = page.Pixel(p.at.x + column - p.source.left, p.at.y + row - p.source.top);
          const int a = sheet.hasAlpha ? src[3] : 256;
          for (int c = 0; c < 3; ++c) dst[c] = static_cast<std::uint8_t>((dst[c] * (256 - a) + src[c] * a) >> 8);
        }
    }
  }
  ExpectedScreen screen;
  screen.MaskedPart(DrawnPicture("PXD/fw_bg.px1"), demo::PartsTable("PXD/fw_bg.px1")[1]);
  screen.MaskedPart(page, demo::PartsTable("PXD/cha_h.px1")[1], POINT{0, -offset});
  demo::DrawnPart thumb = demo::PartsTable("PXD/ctts.px3")[2];
  thumb.at = POINT{640, thumbY};
  screen.MaskedPart(DrawnPicture("PXD/ctts.px3"), thumb);
  return screen.GetPicture();
}

// The quit confirmation over a picture: its question and the two buttons,
// yes lit.
constexpr POINT kQuitYes = {320, 328};
inline Picture QuitQuestionOver(ExpectedScreen screen) {
  screen.MaskedPart(DrawnPicture("PXD/end_k.px3"), demo::PartsTable("PXD/end_k.px3")[1]);
  const Picture buttons = DrawnPicture("PXD/kakunin.px1");
  const std::vector<demo::DrawnPart> table = demo::PartsTable("PXD/kakunin.px1");
  screen.MaskedPart(buttons, table[2]).MaskedPart(buttons, table[4]);
  return screen.GetPicture();
}

}  // namespace demo::scenes
