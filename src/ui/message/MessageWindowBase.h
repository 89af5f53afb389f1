// The second level of a message window: its pictures (the frame, the text
// surface the engine types into, the button and indicator sheets), its place
// on the screen, its font and colours, 256 string slots, the compositing over
// the game view, and the state of its slides and its face window.
#pragma once

#include <memory>

#include "platform/api/GdiFont.h"
#include "ui/message/MessageWindowFrame.h"

class CSurface;

class CMessageWindowBase : public CMessageWindowFrame {
 public:
  static constexpr int kStringSlotCount = 256;
  static constexpr int kDefaultFontSize = 16;
  static constexpr int kFaceMaxNumber = 4095;
  // Colour indices of SetTextColor.
  static constexpr int kTextColour = 0;
  static constexpr int kShadowColour = 1;
  static constexpr int kThirdColour = 2;

  CMessageWindowBase();
  ~CMessageWindowBase() override;

  // The frame image and the optional second and third; false (and nothing
  // loaded) when one that is named is missing.
  bool LoadFrameImages(const char* frameName, const char* maskName, const char* secondName, const char* thirdName);
  void Show();
  void Hide();
  // 1 hides a visible window, 0 shows a hidden one; 1 when it changed.
  int ToggleVisible(int hide, bool invalidate);
  void MoveTo(int x, int y);
  // Repaints the window, or a rectangle relative to it, at once.
  void Invalidate() const;
  void InvalidateRelative(const RECT& rect) const;

  void SetStringSlot(int slot, const char* text);
  const char* GetStringSlot(int slot) const;

  void SetFontSize(int size);
  // Bit 0 bold, bit 1 italic, bit 2 shadow.
  void SetFontStyle(int style);
  // 0 bold, 1 italic, 2 shadow.
  void SetFontAttribute(int which, int value, int rebuild);
  void RecreateFont();
  void SetTextColor(int index, COLORREF colour);
  void SetColorRgb(int index, BYTE red, BYTE green, BYTE blue);
  // Anti-aliased into the text surface; returns the advance drawn.
  int DrawText(int x, int y, const char* text);

  // Draws the shown window's part of the paint area: the clip rectangle
  // placed at the destination point, in screen coordinates.
  void Composite(CSurface* target, POINT dst, RECT clip, CSurface* text = nullptr) const;

  // Faces "FW%03d" (or "FW%03dB"): onto the target over the backdrop "FW000"
  // at a window-relative point; false when the face cannot be loaded.
  bool DrawFaceWindow(int face, int x, int y, CSurface* target, bool invalidate) const;
  static bool DrawLogFace(int face, int x, int y, CSurface* target);
  void SetFaceOffset(int x, int y) { faceOffset = POINT{x, y}; }
  POINT GetFaceOffset() const { return faceOffset; }

  bool IsLoaded() const { return loaded != 0; }
  bool IsShown() const { return shown != 0; }
  bool IsVisible() const { return visible != 0; }
  bool IsSliding() const { return sliding != 0; }
  POINT GetPosition() const { return position; }
  POINT GetHomePosition() const { return home; }
  SIZE GetSize() const { return size; }
  RECT WindowRect() const { return RECT{position.x, position.y, position.x + size.cx, position.y + size.cy}; }
  CSurface* GetFrameImage() const { return frameImage.get(); }
  CSurface* GetTextSurface() const { return textSurface.get(); }
  HFONT GetFont() const { return font; }
  int GetFontSize() const { return fontSize; }
  bool IsItalic() const { return italic != 0; }
  bool HasShadow() const { return shadowMode != 0; }
  COLORREF GetTextColor(int index) const;

 protected:
  void DeleteImages();
  void ClearTextSurface();
  // The union of two window rectangles on the screen, repainted at once.
  static void RedrawUnion(const RECT& before, const RECT& after);
  // A font of the language's face: the bold or normal weight, the pitch and
  // family of the language table; null when it cannot be made.
  static HFONT MakeFont(int height, bool boldWeight, bool italicFlag);
  // Through the graphics archive set, without an error box.
  static std::unique_ptr<CSurface> LoadPicture(const char* name);
  static std::unique_ptr<CSurface> LoadFace(int face);

  std::unique_ptr<CSurface> frameImage;
  std::unique_ptr<CSurface> textSurface;
  std::unique_ptr<CSurface> secondImage;
  std::unique_ptr<CSurface> thirdImage;
  BYTE loaded = 0;
  BYTE shown = 0;
  BYTE visible = 0;
  POINT position{};
  POINT home{};
  SIZE size{};
  HFONT font = nullptr;
  BYTE bold = 1;
  BYTE italic = 0;
  BYTE shadowMode = 1;
  int fontSize = kDefaultFontSize;
  COLORREF textColour = 0xFFFFFF;
  COLORREF thirdColour = 0;
  COLORREF shadowColour = 0;
  std::unique_ptr<char[]> stringSlots[kStringSlotCount];

  // Slides (vertical, on game time).
  POINT savedPosition{};
  POINT slideStart{};
  POINT slideEnd{};
  POINT slideTravel{};
  DWORD slideDuration = 0;
  DWORD slideStartTime = 0;
  BYTE sliding = 0;
  BYTE closeAfterSlide = 0;
  BYTE slideInterruptible = 0;

  POINT faceOffset{};
};
