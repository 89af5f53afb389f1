// The popup text windows' base: a separate top-level window over the main
// window, framed by a plain picture or by a frame built from a 48 x 40 skin.
// This program never gives the popups a window of their own: the
// configuration calls keep their data and build their surfaces, and what
// would touch the window (moves, repaints) does nothing while there is none.
#pragma once

#include <memory>

#include "graphics/Surface.h"
#include "platform/api/GdiFont.h"
#include "platform/api/WinTypes.h"
#include "platform/api/Wnd.h"

class CVKTWnd : public CWnd {
 public:
  enum FrameMode : BYTE { kFramePlain = 0, kFrameSkin = 1, kFrameNone = 2 };
  // The skin's pieces: corners and edges 16 x 10 at the top and bottom, the
  // side edges and the inside 16 x 20.
  static constexpr int kPieceWidth = 16;
  static constexpr int kCornerHeight = 10;
  static constexpr int kEdgeHeight = 20;
  static constexpr int kMinSkinWidth = 48;
  static constexpr int kMinSkinHeight = 40;

  explicit CVKTWnd(CWnd* parentWindow);
  ~CVKTWnd() override;

  // Without the skin flag the named image is the frame and gives the size;
  // with it, the image is the skin of a frame at the rounded size. False (and
  // no frame) when an image or a surface cannot be had.
  bool LoadSkin(BYTE skinFlag, const char* name);
  virtual void SetSize(int newWidth, int newHeight);
  void SetBasePos(int x, int y);
  // Accepted with free move on, or to the base position.
  void MoveTo(int x, int y);
  void SetFreeMove(BYTE flag);
  // Repaints the window; nothing without one.
  void Redraw();
  bool IsVisible() const { return windowExists != 0 && shown != 0; }

  BYTE windowExists = 0;
  BYTE freeMove = 1;
  BYTE shown = 0;
  int fontHeight = 16;
  int charWidth = 8;
  COLORREF textColours[3] = {RGB(255, 255, 255), 0, 0};
  HFONT font = nullptr;
  POINT position{};
  POINT basePosition{};
  std::unique_ptr<CSurface> skinImage;
  std::unique_ptr<CSurface> workSurface;
  std::unique_ptr<CSurface> frameSurface;
  std::unique_ptr<CSurface> screenBitmap;  // the backing store of what lies beneath
  BYTE frameMode = kFrameNone;
  int width = 0;
  int height = 0;
  CWnd* parent = nullptr;

 protected:
  // A picture by name from the graphics archives, or null.
  static std::unique_ptr<CSurface> LoadImage(const char* name);
  // The skin size: width a multiple of 16 (at least 48), height of 20 (at least 40).
  static int SkinWidth(int requested);
  static int SkinHeight(int requested);

 private:
  bool BuildSkinFrame();
  bool BuildWorkSurfaces();
  void ReleaseSurfaces();
  // The widest of the letters A to Z, plus 1.
  int WidestCapital() const;
};
