// A layer manager painting a top-level window of the headless platform, with
// pictures written into a folder archive of the image kind. The window paints
// into an 800 x 600 surface of its own and records every update rectangle,
// so tests see both the picture and what was repainted.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/LanguageTable.h"
#include "data/ResourceIds.h"
#include "graphics/GraphicsArchiveSet.h"
#include "graphics/LayerManager.h"
#include "lib/ArchiveWriter.h"
#include "lib/Picture.h"
#include "lib/RawImageWriter.h"
#include "lib/TagHeadedWriter.h"
#include "platform/api/DeviceContext.h"
#include "platform/api/Window.h"
#include "platform/api/Wnd.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/TempFolder.h"

class CLayerWindow : public CWnd {
 public:
  explicit CLayerWindow(CLayerManager& layers) : layers_(layers) {
    screen.Create32(800, 600, 1);
    dc_ = CreateCompatibleDC(nullptr);
    SelectObject(dc_, screen.ColourBitmap());
  }
  ~CLayerWindow() override {
    DestroyWindow();
    DeleteDC(dc_);
  }

  bool Create() {
    return CreateEx(0, "LayerRig", "layers", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr) != FALSE;
  }

  // The colour of a window pixel as 0xRRGGBB.
  DWORD At(int x, int y) const {
    const BYTE* p = screen.ColourBitmap()->Row(y) + x * 4;
    return (DWORD{p[2]} << 16) | (DWORD{p[1]} << 8) | p[0];
  }

  CSurface screen;
  std::vector<RECT> paints;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
    RECT update{};
    GetUpdateRect(GetSafeHwnd(), &update, FALSE);
    ValidateRect(GetSafeHwnd(), nullptr);
    paints.push_back(update);
    layers_.Paint(dc_, &update);
    return 0;
  }

 private:
  CLayerManager& layers_;
  HDC dc_ = nullptr;
};

// A picture of one colour (0xRRGGBB); alpha 255.
inline Picture SolidPicture(int width, int height, DWORD rgb, bool hasAlpha = false) {
  Picture p;
  p.width = width;
  p.height = height;
  p.hasAlpha = hasAlpha;
  p.bgra.resize(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < p.bgra.size(); i += 4) {
    p.bgra[i] = static_cast<std::uint8_t>(rgb);
    p.bgra[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
    p.bgra[i + 2] = static_cast<std::uint8_t>(rgb >> 16);
    p.bgra[i + 3] = 255;
  }
  return p;
}

inline void FillPicture(Picture& p, int left, int top, int right, int bottom, DWORD rgb, std::uint8_t alpha = 255) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      std::uint8_t* px = p.Pixel(x, y);
      px[0] = static_cast<std::uint8_t>(rgb);
      px[1] = static_cast<std::uint8_t>(rgb >> 8);
      px[2] = static_cast<std::uint8_t>(rgb >> 16);
      px[3] = alpha;
    }
}

inline ByteVector Full(const Picture& p) { return tag_headed::EncodeFull(p); }

inline ByteVector Raw(const Picture& p) {
  ByteVector out;
  std::string error;
  EXPECT_TRUE(raw_images::EncodeRawRecord(p, {}, out, error)) << error;
  return out;
}

// A layer manager with its pages, painting a window, and the image archive
// "GRP" in a folder of its own; it needs a platform around it.
class LayerScene {
 public:
  LayerScene() {
    LoadLanguageTable(kLanguageEnglish);
    SetLanguageResourceIds(kLanguageEnglish);
    EXPECT_EQ(layers.CreatePages(nullptr), 1u);
    EXPECT_TRUE(window.Create());
    window.paints.clear();
  }

  // Writes the pictures as the folder archive "GRP" and builds the set on it.
  void AddImages(const std::vector<ArchiveItem>& items) {
    WriteFolderArchive(folder.path() / "GRP", items);
    graphics.Build(folder.SystemPath().c_str(), "GRP");
    layers.SetGraphicsSet(&graphics);
  }

  TempFolder folder;
  CGraphicsArchiveSet graphics;
  CLayerManager layers;
  CLayerWindow window{layers};
};

// The scene on a headless platform of its own.
class LayerRig {
 public:
  LayerRig() { platform.MessageBoxes().SetOutput(nullptr); }

  void AddImages(const std::vector<ArchiveItem>& items) { scene.AddImages(items); }

  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const auto& record : platform.MessageBoxes().Records()) texts.push_back(record.request.text);
    return texts;
  }

  CHeadlessPlatform platform;
  LayerScene scene;
  CLayerManager& layers = scene.layers;
  CLayerWindow& window = scene.window;
};

// The colour of a surface pixel as 0xRRGGBB.
inline DWORD PixelAt(const CSurface& s, int x, int y) {
  const BYTE* p = s.ColourBitmap()->Row(y) + x * 4;
  return (DWORD{p[2]} << 16) | (DWORD{p[1]} << 8) | p[0];
}
