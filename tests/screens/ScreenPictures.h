// The pictures of the save, load and title screens as the screen tests and
// whole-program runs give them: flat colours and parts sheets made by the
// image writers of the tools.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "screens/ScreenFixture.h"
#include "screens/SlotListScreen.h"

constexpr Colour kListBackdrop{30, 30, 30};
constexpr Colour kPanel{90, 0, 90};
constexpr Colour kOverwritePanel{0, 90, 90};

// Part n of the sheet lies at ((n - 1) % 10 * 40, (n - 1) / 10 * 20), 40 x 20,
// except the row frame, part 27, of 380 x 100 below them.
inline ByteVector SlotSheet() {
  PictureBuilder sheet(400, 180, Colour{});
  auto dst = [](int part) -> POINT {
    if (part <= 15) return POINT{100 + 50 * ((part - 1) / 3), 20};      // tabs 10 to 14
    if (part <= 18) return POINT{700, 20};                              // back
    if (part <= 21) return POINT{300, 500};                             // detail action
    if (part <= 24) return POINT{400, 500};                             // detail back
    if (part >= 28) return POINT{350, 20};                              // quick tab
    return POINT{0, 0};
  };
  for (int part = 1; part <= 30; ++part) {
    if (part == 27) {
      sheet.ColouredPart(0, 80, 380, 100, 0, 0, Colour{250, 250, 0});
      continue;
    }
    const POINT at = dst(part);
    const BYTE shade = static_cast<BYTE>(40 + part * 6);
    sheet.ColouredPart((part - 1) % 10 * 40, (part - 1) / 10 * 20, 40, 20, at.x, at.y, Colour{shade, shade, 200});
  }
  return sheet.Encode();
}

inline ByteVector ListMask() {
  MaskBuilder mask;
  for (int row = 0; row < 10; ++row) {
    const POINT at = CSlotListScreen::RowPosition(row);
    mask.Item(row, RECT{at.x, at.y, at.x + 380, at.y + 100});
  }
  for (int tab = 0; tab < 5; ++tab) mask.Item(10 + tab, RECT{100 + 50 * tab, 20, 140 + 50 * tab, 40});
  mask.Item(15, RECT{700, 20, 740, 40});
  mask.Item(16, RECT{350, 20, 390, 40});
  return mask.Encode();
}

// Every picture the save, load and title screens load, by name.
inline std::vector<std::pair<std::string, ByteVector>> SlotAndTitlePictures() {
  std::vector<std::pair<std::string, ByteVector>> pictures;
  auto AddPicture = [&](const std::string& name, const ByteVector& bytes) { pictures.emplace_back(name, bytes); };
    const ByteVector backdrop = PictureBuilder(800, 600, kListBackdrop).Encode();
    AddPicture("LOAD_b.px1", backdrop);
    AddPicture("save_b.px1", backdrop);
    AddPicture("LOAD_k.px3", PictureBuilder(800, 600, kPanel).Encode());
    AddPicture("save_k.px3", PictureBuilder(800, 600, kPanel).Encode());
    AddPicture("uwa_k.px3", PictureBuilder(800, 600, kOverwritePanel).Encode());
    AddPicture("sl_p.px3", SlotSheet());
    AddPicture("sl_mask.PXD", ListMask());
    AddPicture("slk_mask.PXD", MaskBuilder().Item(0, {300, 500, 340, 520}).Item(1, {400, 500, 440, 520}).Encode());
    const ByteVector title = PictureBuilder(800, 600, Colour{10, 20, 30}).Encode();
    for (const char* name : {"tit_b1.px0", "tit_b2.px0", "tit_b3.px0"}) AddPicture(name, title);
    PictureBuilder buttons(600, 20, Colour{});
    for (int part = 1; part <= 15; ++part) {
      const int button = (part - 1) / 3;
      buttons.ColouredPart((part - 1) * 40, 0, 40, 20, 100 + 100 * button, 500,
                           Colour{static_cast<BYTE>(part * 15), 0, 0});
    }
    AddPicture("tit_p.px1", buttons.Encode());
    MaskBuilder titleMask;
    for (int button = 0; button < 5; ++button) titleMask.Item(button, RECT{100 + 100 * button, 500, 140 + 100 * button, 520});
    AddPicture("tit_s.PXD", titleMask.Encode());
  return pictures;
}
