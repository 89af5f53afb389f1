/*
 * Holds one message window's pictures, place, font and string slots, and draws the shown window
 * over the game view. LoadFrameImages has to succeed first: Show, MoveTo, SetStringSlot,
 * SetFontSize and SetFontStyle return at once while loaded is 0. Loading lends the panel level raw
 * pointers to pictures owned here, so DeleteImages resets the panel before it frees them. Letters
 * go into a surface of their own with the frame's size, which lets them be cleared without
 * touching the frame; Composite lays the frame down first and the letters over it.
 */
#include "ui/message/MessageWindowBase.h"

#include <algorithm>
#include <cstring>

#include "data/AppSettings.h"
#include "data/LanguageTable.h"
#include "graphics/GraphicsArchiveSet.h"
#include "graphics/Surface.h"
#include "graphics/SurfaceText.h"
#include "platform/api/GdiObject.h"
#include "ui/panel/PanelHost.h"

namespace {

constexpr RECT kScreen{0, 0, CUiPanel::kScreenWidth, CUiPanel::kScreenHeight};

// A rectangle wholly off the screen comes out inverted, not zeroed: left -50 and right -10 become
// 0 and -10. Callers must therefore test the result with IsEmpty before using it.
RECT Clipped(const RECT& rect) {
  return RECT{std::max(rect.left, kScreen.left), std::max(rect.top, kScreen.top),
              std::min(rect.right, kScreen.right), std::min(rect.bottom, kScreen.bottom)};
}

bool IsEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

}  // namespace

CMessageWindowBase::CMessageWindowBase() { RecreateFont(); }

CMessageWindowBase::~CMessageWindowBase() {
  DeleteObject(font);
  font = nullptr;
}

// A null name yields a null picture, so LoadFrameImages fails cleanly when it is given no frame
// name.
std::unique_ptr<CSurface> CMessageWindowBase::LoadPicture(const char* name) {
  CGraphicsArchiveSet* images = PanelHost().GetGraphicsArchives();
  if (!images || !name) return nullptr;
  return images->LoadImageByName(name, true);
}

void CMessageWindowBase::DeleteImages() {
  // The panel's slots may point at the pictures: release them first.
  Reset();
  frameImage.reset();
  textSurface.reset();
  secondImage.reset();
  thirdImage.reset();
  loaded = 0;
}

bool CMessageWindowBase::LoadFrameImages(const char* frameName, const char* maskName, const char* secondName,
                                         const char* thirdName) {
  // The old pictures go before the new ones are loaded, so a failed load leaves the window empty
  // rather than with its former look.
  DeleteImages();
  frameImage = LoadPicture(frameName);
  if (!frameImage) return false;
  if (secondName) {
    secondImage = LoadPicture(secondName);
    if (!secondImage) {
      DeleteImages();
      return false;
    }
  }
  if (thirdName) {
    thirdImage = LoadPicture(thirdName);
    if (!thirdImage) {
      DeleteImages();
      return false;
    }
  }
  shown = visible = 0;
  position = home = POINT{0, 0};
  size = frameImage->GetSize();
  // The text surface has exactly the frame's size, because Composite uses one source rectangle for
  // both.
  textSurface = std::make_unique<CSurface>();
  if (!textSurface->Create32(size.cx, size.cy, 1) || !textSurface->AllocAlpha(size.cx, size.cy, 1)) {
    DeleteImages();
    return false;
  }
  textSurface->Clear(0, 0, 0);
  // The panel gets borrowed pointers, valid only until the next DeleteImages. The maskless and
  // two-picture cases pass null here.
  SetImages(frameName, frameImage.get(), size.cx, size.cy, secondImage.get(), maskName, thirdImage.get());
  loaded = 1;
  return true;
}

void CMessageWindowBase::Show() {
  if (!loaded || shown) return;
  shown = visible = 1;
  // Open builds the button records that StOpening draws from, so the two cannot change places.
  Open();
  StOpening();
  Invalidate();
}

void CMessageWindowBase::Hide() {
  if (!shown) return;
  // Both flags are cleared before the repaint, so a Composite call made for it leaves the window
  // out.
  shown = visible = 0;
  StClosed();
  Invalidate();
}

// Changes only visible; shown stays 1, so a hidden window can be brought back without opening the
// panel again. Values of hide other than 0 and 1 change nothing and return 0.
int CMessageWindowBase::ToggleVisible(int hide, bool invalidate) {
  if (!loaded || !shown) return 0;
  if (hide == 1 && visible) {
    visible = 0;
  } else if (hide == 0 && !visible) {
    visible = 1;
  } else {
    return 0;
  }
  if (invalidate) Invalidate();
  return 1;
}

void CMessageWindowBase::RedrawUnion(const RECT& before, const RECT& after) {
  // One rectangle covers the old and the new place, so the uncovered strip is repainted too: a
  // move from rows 400-600 to rows 380-580 repaints rows 380-600.
  const RECT both{std::min(before.left, after.left), std::min(before.top, after.top),
                  std::max(before.right, after.right), std::max(before.bottom, after.bottom)};
  const RECT area = Clipped(both);
  if (!IsEmpty(area)) PanelHost().RedrawNow(area);
}

void CMessageWindowBase::MoveTo(int x, int y) {
  if (!loaded) return;
  // Taken before position changes, since WindowRect reads position.
  const RECT before = WindowRect();
  position = home = POINT{x, y};
  RedrawUnion(before, WindowRect());
  SetPanelOffset(x, y);
}

void CMessageWindowBase::Invalidate() const { PanelHost().RedrawNow(WindowRect()); }

void CMessageWindowBase::InvalidateRelative(const RECT& rect) const {
  PanelHost().RedrawNow(
      RECT{rect.left + position.x, rect.top + position.y, rect.right + position.x, rect.bottom + position.y});
}

void CMessageWindowBase::SetStringSlot(int slot, const char* text) {
  if (!loaded || slot < 0 || slot >= kStringSlotCount) return;
  std::unique_ptr<char[]>& held = stringSlots[slot];
  // Equal text, the slot's own pointer included, returns before the buffer is freed. Any other
  // change frees it, and pointers obtained from GetStringSlot end with it; null text empties the
  // slot.
  if (held && text && std::strcmp(held.get(), text) == 0) return;
  held.reset();
  if (!text) return;
  const std::size_t length = std::strlen(text);
  held = std::make_unique<char[]>(length + 1);
  std::memcpy(held.get(), text, length + 1);
}

const char* CMessageWindowBase::GetStringSlot(int slot) const {
  return slot >= 0 && slot < kStringSlotCount ? stringSlots[slot].get() : nullptr;
}

void CMessageWindowBase::SetFontSize(int value) {
  if (!loaded) return;
  fontSize = value;
  RecreateFont();
}

// Replaces all three flags together: style 5 gives bold and shadow and turns italic off.
void CMessageWindowBase::SetFontStyle(int style) {
  if (!loaded) return;
  bold = style & 1 ? 1 : 0;
  italic = style & 2 ? 1 : 0;
  shadowMode = style & 4 ? 1 : 0;
  RecreateFont();
}

void CMessageWindowBase::SetFontAttribute(int which, int value, int rebuild) {
  BYTE* field = which == 0 ? &bold : which == 1 ? &italic : which == 2 ? &shadowMode : nullptr;
  if (!field) return;
  const BYTE flag = value ? 1 : 0;
  if (*field == flag) return;
  *field = flag;
  // With rebuild other than 1 the flag is stored but the font stays as it is until the next
  // RecreateFont, so several attributes can change for one rebuild. Shadow is no part of the font;
  // DrawText reads it directly.
  if (rebuild == 1) RecreateFont();
}

HFONT CMessageWindowBase::MakeFont(int height, bool boldWeight, bool italicFlag) {
  return CreateGameTextFont(height, boldWeight, italicFlag);
}

void CMessageWindowBase::RecreateFont() {
  HFONT made = MakeFont(fontSize, bold != 0, italic != 0);
  // The old font is deleted only once a new one exists, so a failed creation keeps the window able
  // to draw.
  if (!made) return;
  DeleteObject(font);
  font = made;
}

void CMessageWindowBase::SetTextColor(int index, COLORREF colour) {
  switch (index) {
    case kTextColour: textColour = colour; break;
    case kShadowColour: shadowColour = colour; break;
    case kThirdColour: thirdColour = colour; break;
    default: break;
  }
}

// An index that is none of the three answers with the text colour, whereas SetTextColor ignores
// it.
COLORREF CMessageWindowBase::GetTextColor(int index) const {
  return index == kShadowColour ? shadowColour : index == kThirdColour ? thirdColour : textColour;
}

void CMessageWindowBase::SetColorRgb(int index, BYTE red, BYTE green, BYTE blue) {
  // COLORREF keeps red in the lowest byte: red 0x10, green 0x20 and blue 0x30 give 0x302010.
  SetTextColor(index, static_cast<COLORREF>(red | (green << 8) | (blue << 16)));
}

int CMessageWindowBase::DrawText(int x, int y, const char* text) {
  if (!textSurface) return 0;
  return textSurface->DrawTextAA(x, y, textColour, shadowColour, font, fontSize, text, shadowMode != 0);
}

void CMessageWindowBase::ClearTextSurface() {
  if (textSurface) textSurface->Clear(0, 0, 0);
}

void CMessageWindowBase::Composite(CSurface* target, POINT dst, RECT clip, CSurface* text) const {
  // A sliding window is drawn even while visible is 0.
  if (!target || !loaded || !shown || !(visible || sliding) || !frameImage) return;
  const RECT area{dst.x, dst.y, dst.x + (clip.right - clip.left), dst.y + (clip.bottom - clip.top)};
  const RECT window = WindowRect();
  const RECT part{std::max(area.left, window.left), std::max(area.top, window.top),
                  std::min(area.right, window.right), std::min(area.bottom, window.bottom)};
  if (IsEmpty(part)) return;
  const POINT at{part.left, part.top};
  // The overlap moved into window coordinates. With the window at (0, 400), sized 800 x 200, and a
  // paint area of (0, 300)-(800, 500), part is (0, 400)-(800, 500) and source is (0, 0)-(800,
  // 100).
  const RECT source{part.left - position.x, part.top - position.y, part.right - position.x, part.bottom - position.y};
  target->TransCopy(at, *frameImage, source);
  const CSurface* letters = text ? text : textSurface.get();
  if (letters) target->TransCopy(at, *letters, source);
}
