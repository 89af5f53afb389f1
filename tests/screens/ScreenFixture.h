// The system screens on the headless platform: a panel host whose snapshot
// and strip are the screen manager's, a screen host that records what the
// screens ask of the main window, and a folder archive of small pictures
// written by the image writers of the tools.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "graphics/Surface.h"
#include "interpreter/ScenarioInterpreter.h"
#include "lib/RawImageWriter.h"
#include "lib/TagHeadedWriter.h"
#include "platform/api/VirtualKeys.h"
#include "platform/api/WindowMessages.h"
#include "save/SystemSaveFile.h"
#include "screens/ScreenHost.h"
#include "screens/SystemScreenManager.h"
#include "ui/panel/PanelFixture.h"

struct Colour {
  BYTE red = 0, green = 0, blue = 0;
};

inline std::string ColourText(Colour c) {
  return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

// A picture of one colour with rectangles of others, and its parts table.
class PictureBuilder {
 public:
  PictureBuilder(int width, int height, Colour fill) {
    picture_.width = width;
    picture_.height = height;
    picture_.bgra.resize(static_cast<std::size_t>(width) * height * 4);
    Fill(0, 0, width, height, fill);
    parts_.resize(1);  // part numbers start at 1
  }
  PictureBuilder& Fill(int x, int y, int width, int height, Colour c) {
    for (int row = y; row < y + height && row < picture_.height; ++row) {
      for (int col = x; col < x + width && col < picture_.width; ++col) {
        std::uint8_t* p = picture_.Pixel(col, row);
        p[0] = c.blue;
        p[1] = c.green;
        p[2] = c.red;
        p[3] = 255;
      }
    }
    return *this;
  }
  // Part n (the next number): the source rectangle drawn at (dstX, dstY).
  PictureBuilder& Part(int srcX, int srcY, int width, int height, int dstX, int dstY) {
    parts_.push_back(PartsRecord{static_cast<std::int16_t>(dstX), static_cast<std::int16_t>(dstY),
                                 static_cast<std::int16_t>(srcX), static_cast<std::int16_t>(srcY),
                                 static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)});
    return *this;
  }
  // A part that is also filled with its own colour in the sheet.
  PictureBuilder& ColouredPart(int srcX, int srcY, int width, int height, int dstX, int dstY, Colour c) {
    Fill(srcX, srcY, width, height, c);
    return Part(srcX, srcY, width, height, dstX, dstY);
  }
  int PartCount() const { return static_cast<int>(parts_.size()) - 1; }
  ByteVector Encode() const {
    ByteVector out;
    std::string error;
    EXPECT_TRUE(raw_images::EncodeRawRecord(picture_, parts_, out, error)) << error;
    return out;
  }

 private:
  Picture picture_;
  std::vector<PartsRecord> parts_;
};

// An 800 x 600 hit mask: 255 everywhere but in the given rectangles.
class MaskBuilder {
 public:
  MaskBuilder() : indices_(static_cast<std::size_t>(CUiPanel::kScreenWidth) * CUiPanel::kScreenHeight, 255) {}
  MaskBuilder& Item(int id, RECT r) {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) indices_[static_cast<std::size_t>(y) * CUiPanel::kScreenWidth + x] = id;
    }
    return *this;
  }
  ByteVector Encode() const {
    return tag_headed::Encode256GIndexed(CUiPanel::kScreenWidth, CUiPanel::kScreenHeight, indices_,
                                         ByteVector(1024, 0));
  }

 private:
  std::vector<std::uint8_t> indices_;
};

// The panel host of the screens: the manager's pictures, and a game view of
// one colour for every capture.
class CScreensPanelHost : public CFakePanelHost {
 public:
  explicit CScreensPanelHost(CSystemScreenManager& manager) : manager_(manager) {}
  CSurface* GetBackgroundSnapshot() override { return manager_.GetBackgroundSnapshot(); }
  CSurface* GetThumbnailStrip() override { return manager_.GetThumbnailStrip(); }
  std::unique_ptr<CSurface> CaptureGameView() override {
    ++captures;
    if (captureFails) return nullptr;
    return MakeSurface(CUiPanel::kScreenWidth, CUiPanel::kScreenHeight, gameView.red, gameView.green, gameView.blue);
  }
  CScriptState* GetInterpreter() override { return interpreter; }

  Colour gameView{0, 0, 64};
  bool captureFails = false;
  int captures = 0;
  CScenarioInterpreter* interpreter = nullptr;

 private:
  CSystemScreenManager& manager_;
};

struct PostedMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class CFakeScreenHost : public CScreenHost {
 public:
  explicit CFakeScreenHost(CSystemScreenManager& manager) : manager_(manager) {}
  CSystemScreenManager* GetScreenManager() override { return &manager_; }
  POINT GetCursorClientPosition() override { return cursor; }
  void PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) override {
    posted.push_back({message, wParam, lParam});
  }
  void AcknowledgeClick() override { events.push_back("acknowledge"); }
  void FlushClickInput() override { events.push_back("flush"); }
  void ActivateMessageWindows(const POINT& pt) override {
    events.push_back("activate " + std::to_string(pt.x) + "," + std::to_string(pt.y));
  }
  void SetCursorShape(int id) override { cursorShapes.push_back(id); }
  bool LoadAllThumbnails() override {
    events.push_back("thumbnails");
    return true;
  }
  bool RefreshThumbnail(int slot) override {
    events.push_back("thumbnail " + std::to_string(slot));
    return true;
  }
  bool IsQuickSaveEnabled() override { return quickSave; }
  bool IsQuickLoadEnabled() override { return quickLoad; }
  void DisableQuickKeys() override { quickSave = quickLoad = false; }
  bool LogHasContent() override { return logHasContent; }
  void OpenLog(int mode) override { events.push_back("log " + std::to_string(mode)); }
  void ReturnToTitle() override { events.push_back("title"); }
  void SwitchWindowMode(int fullScreen, int force) override {
    events.push_back("window mode " + std::to_string(fullScreen) + " " + std::to_string(force));
  }
  void SetTextSpeed(int window, int ms) override {
    events.push_back("text speed " + std::to_string(window) + " " + std::to_string(ms));
  }

  std::vector<UINT> PostedOf(UINT message) const {
    std::vector<UINT> keys;
    for (const PostedMessage& m : posted) {
      if (m.message == message) keys.push_back(static_cast<UINT>(m.wParam));
    }
    return keys;
  }

  POINT cursor{-100, -100};
  std::vector<PostedMessage> posted;
  std::vector<std::string> events;
  std::vector<int> cursorShapes;
  bool quickSave = true;
  bool quickLoad = true;
  bool logHasContent = false;

 private:
  CSystemScreenManager& manager_;
};

// A panel test whose panel host is the screens' one.
class ScreenTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    SetPanelHost(&panelHost_);
    SetScreenHost(&screenHost_);
    // Transitions copy at once, so the snapshot shows each step's picture.
    g_systemSaveFile.SetSetting(CSystemSaveFile::effectSpeed, 100);
  }
  void TearDown() override {
    manager_.Destroy();
    g_systemSaveFile.SetSetting(CSystemSaveFile::effectSpeed, 0);
    SetScreenHost(nullptr);
    PanelTest::TearDown();
  }

  // The pictures written so far become the graphics archive set.
  void AddPicture(const std::string& name, const ByteVector& bytes) {
    folder_.Write("PXP/" + name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  void BuildImages() {
    images_ = std::make_unique<CGraphicsArchiveSet>();
    ASSERT_TRUE(images_->Build(folder_.SystemPath().c_str(), "PXP"));
    panelHost_.images = images_.get();
  }

  // One frame of the game loop at game time `now`.
  bool Tick(DWORD now) { return manager_.Tick(now); }
  // Frames until the stack is empty; the number of frames it took.
  int TickUntilClosed(DWORD& now, int limit = 50) {
    for (int frames = 1; frames <= limit; ++frames) {
      if (!Tick(now += 17)) return frames;
    }
    return -1;
  }

  void PressKey(UINT vk) {
    manager_.OnKeyDown(vk, 1, 0);
    manager_.OnKeyUp(vk, 1, 0);
  }
  void Click(POINT pt) {
    manager_.OnLButtonDown(0, &pt);
    manager_.OnLButtonUp(0, &pt);
  }

  std::string SnapshotPixel(int x, int y) const { return PixelAt(*manager_.GetBackgroundSnapshot(), x, y); }

  CSystemScreenManager manager_;
  CScreensPanelHost panelHost_{manager_};
  CFakeScreenHost screenHost_{manager_};
  std::unique_ptr<CGraphicsArchiveSet> images_;
};
