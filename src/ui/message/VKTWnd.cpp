/*
 * Keeps a popup's size, position and surfaces, and builds its frame from a plain picture or from
 * skin pieces. LoadSkin() chooses the frame mode, and SetSize() then follows it: a plain picture
 * fixes the size, a skin is rebuilt at a rounded size, and with no frame the numbers are just
 * stored. When building fails, the surfaces are dropped together and the mode returns to none.
 */
#include "ui/message/VKTWnd.h"

#include <algorithm>

#include "data/LanguageTable.h"
#include "graphics/GraphicsArchiveSet.h"
#include "graphics/SurfaceText.h"
#include "platform/api/GdiObject.h"
#include "platform/api/TextOutput.h"
#include "ui/panel/PanelHost.h"

namespace {

std::unique_ptr<CSurface> NewSurface(int width, int height) {
  auto surface = std::make_unique<CSurface>();
  if (width < 1 || height < 1 || !surface->Create32(width, height, 1)) return nullptr;
  return surface;
}

}  // namespace

CVKTWnd::CVKTWnd(CWnd* parentWindow) : font(CreateGameTextFont(16, false, false)), parent(parentWindow) {
  // The font member is already set here, which WidestCapital() needs for measuring. Other
  // languages use half the font height, 16 / 2 = 8.
  charWidth = g_language == kLanguageEnglish ? WidestCapital() : fontHeight / 2;
}

CVKTWnd::~CVKTWnd() { DeleteObject(font); }

int CVKTWnd::WidestCapital() const {
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, font);
  LONG widest = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    SIZE size{};
    GetTextExtentPoint32A(dc, &letter, 1, &size);
    widest = std::max(widest, size.cx);
  }
  // Deleting the context also ends the font's selection, so the destructor can delete the font
  // later.
  DeleteDC(dc);
  return static_cast<int>(widest) + 1;
}

std::unique_ptr<CSurface> CVKTWnd::LoadImage(const char* name) {
  CGraphicsArchiveSet* images = PanelHost().GetGraphicsArchives();
  // The default panel host has no archives, so loading by name gives null until another host
  // supplies them.
  return images && name ? images->LoadImageByName(name, false) : nullptr;
}

// Integer division rounds down before the minimum applies: 100 becomes 96, and 30 becomes 48.
int CVKTWnd::SkinWidth(int requested) { return std::max(kMinSkinWidth, requested / kPieceWidth * kPieceWidth); }

int CVKTWnd::SkinHeight(int requested) { return std::max(kMinSkinHeight, requested / kEdgeHeight * kEdgeHeight); }

void CVKTWnd::ReleaseSurfaces() {
  skinImage.reset();
  frameSurface.reset();
  workSurface.reset();
  screenBitmap.reset();
}

bool CVKTWnd::LoadSkin(BYTE skinFlag, const char* name) {
  // A popup already shown keeps its frame, and the call still counts as a success.
  if (shown != 0) return true;
  ReleaseSurfaces();
  std::unique_ptr<CSurface> image = LoadImage(name);
  bool made = image != nullptr;
  if (made && skinFlag == 0) {
    const SIZE size = image->GetSize();
    width = size.cx;
    height = size.cy;
    frameSurface = std::move(image);
    frameMode = kFramePlain;
  } else if (made) {
    skinImage = std::move(image);
    // The size set earlier is rounded here; if none was set, 0 x 0 becomes 48 x 40.
    width = SkinWidth(width);
    height = SkinHeight(height);
    frameMode = kFrameSkin;
    made = BuildSkinFrame();
  }
  if (made) made = BuildWorkSurfaces();
  if (!made) {
    ReleaseSurfaces();
    frameMode = kFrameNone;
  }
  return made;
}

// The corners where they are, the edges repeated between them, the inside
// tiled.
bool CVKTWnd::BuildSkinFrame() {
  frameSurface = NewSurface(width, height);
  if (!frameSurface || !skinImage) return false;
  const SIZE skin = skinImage->GetSize();
  if (skin.cx < kMinSkinWidth || skin.cy < kMinSkinHeight) return false;
  const int right = width - kPieceWidth;
  const int bottom = height - kCornerHeight;
  auto piece = [&](int sx, int sy, int h, int x, int y) {
    frameSurface->Copy(POINT{x, y}, *skinImage, RECT{sx, sy, sx + kPieceWidth, sy + h});
  };
  // The rounded size makes the tiles meet the far edges exactly: at 96 x 80 the inside runs over x
  // 16 to 80 in four steps and y 10 to 70 in three.
  for (int y = kCornerHeight; y < bottom; y += kEdgeHeight)
    for (int x = kPieceWidth; x < right; x += kPieceWidth) piece(16, 10, kEdgeHeight, x, y);
  for (int x = kPieceWidth; x < right; x += kPieceWidth) {
    piece(16, 0, kCornerHeight, x, 0);
    piece(16, 30, kCornerHeight, x, bottom);
  }
  for (int y = kCornerHeight; y < bottom; y += kEdgeHeight) {
    piece(0, 10, kEdgeHeight, 0, y);
    piece(32, 10, kEdgeHeight, right, y);
  }
  piece(0, 0, kCornerHeight, 0, 0);
  piece(32, 0, kCornerHeight, right, 0);
  piece(0, 30, kCornerHeight, 0, bottom);
  piece(32, 30, kCornerHeight, right, bottom);
  return true;
}

bool CVKTWnd::BuildWorkSurfaces() {
  workSurface = NewSurface(width, height);
  screenBitmap = NewSurface(width, height);
  return workSurface && screenBitmap;
}

void CVKTWnd::SetSize(int newWidth, int newHeight) {
  if (frameMode == kFramePlain) return;
  if (frameMode == kFrameNone) {
    width = newWidth;
    height = newHeight;
    return;
  }
  width = SkinWidth(newWidth);
  height = SkinHeight(newHeight);
  if (!BuildSkinFrame() || !BuildWorkSurfaces()) {
    ReleaseSurfaces();
    frameMode = kFrameNone;
  }
}

void CVKTWnd::SetBasePos(int x, int y) {
  basePosition = POINT{x, y};
  // The base is stored first because MoveTo() accepts nothing else while free move is off.
  if (freeMove == 0 && (position.x != x || position.y != y)) MoveTo(x, y);
}

void CVKTWnd::MoveTo(int x, int y) {
  if (freeMove == 0 && (x != basePosition.x || y != basePosition.y)) return;
  position = POINT{x, y};
  // With a window the move would go to the screen here; there is none.
}

void CVKTWnd::SetFreeMove(BYTE flag) {
  freeMove = flag;
  if (flag == 0) MoveTo(basePosition.x, basePosition.y);
}

void CVKTWnd::Redraw() {
  if (windowExists == 0) return;
  // FALSE leaves the background unerased, and UpdateWindow() then paints at once instead of
  // waiting for the message queue.
  Invalidate(FALSE);
  UpdateWindow();
}
