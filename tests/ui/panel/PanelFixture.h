// A panel on the headless platform: a host that records what the panel asks
// of the main window and hands out the pictures of the layer kinds, and a
// small panel whose items log how they are drawn and run.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "archive/ArchiveFile.h"
#include "data/LanguageTable.h"
#include "data/ResourceIds.h"
#include "graphics/GraphicsArchiveSet.h"
#include "graphics/Surface.h"
#include "platform/api/ProgramFolder.h"
#include "platform/api/WaveFormat.h"
#include "platform/headless/HeadlessPlatform.h"
#include "sound/SoundManager.h"
#include "support/TempFolder.h"
#include "ui/panel/PanelHost.h"
#include "ui/panel/UiPanel.h"

// A surface that counts how many of its kind are alive.
class CCountedSurface : public CSurface {
 public:
  // The counter is held by reference and has to outlive the surface, because the destructor still
  // writes to it.
  explicit CCountedSurface(int& alive) : alive_(alive) { ++alive_; }
  ~CCountedSurface() override { --alive_; }

 private:
  int& alive_;
};

// Makes a one-colour 32-bit surface without mask or alpha. A failed creation is reported with
// EXPECT, since ASSERT can't be used in a function that returns a value.
inline std::unique_ptr<CSurface> MakeSurface(int width, int height, BYTE red, BYTE green, BYTE blue) {
  auto surface = std::make_unique<CSurface>();
  EXPECT_TRUE(surface->Create32(width, height, 1));
  surface->Clear(red, green, blue);
  return surface;
}

// Red, green and blue of a 32-bit surface's pixel.
inline std::string PixelAt(const CSurface& surface, int x, int y) {
  // The four bytes of a pixel lie in the order blue, green, red, alpha, so they are read
  // backwards. The point must lie inside the surface, as it is not checked.
  const BYTE* p = surface.Pixels() + static_cast<std::size_t>(y) * surface.Stride() + static_cast<std::size_t>(x) * 4;
  return std::to_string(p[2]) + "," + std::to_string(p[1]) + "," + std::to_string(p[0]);
}

// Owns the snapshot, strip, frame and layer pictures and hands them out as plain pointers; a
// capture goes over to the panel for good. The archive sets and the sound manager are borrowed
// from the test and are null until it sets them.
class CFakePanelHost : public CPanelHost {
 public:
  struct SoundLoad {
    int slot;
    DWORD size;
  };
  struct Crossfade {
    CSurface* source;
    RECT rect;
    POINT dst;
    int durationMs;
    int noSkip;
  };

  void RedrawNow(const RECT& rect) override { redraws.push_back(rect); }
  // Returns 1, the value of IDOK, without waiting, so a failed load continues at once and leaves
  // its text in boxes.
  int ShowMessageBox(const char* text, UINT) override {
    boxes.emplace_back(text);
    return 1;
  }
  PanelButtons ButtonsDown() override { return buttons; }
  BYTE GetRightClickFlag() override { return rightClick; }
  void SetRightClickFlag(BYTE flag) override { rightClick = flag; }
  int GetCurrentCursorId() override { return cursorId; }

  CSurface* GetBackgroundSnapshot() override { return snapshot.get(); }
  CSurface* GetThumbnailStrip() override { return strip.get(); }
  // Each call makes a new surface that the caller owns. capturesAlive therefore shows whether the
  // panel has deleted the captures it asked for.
  std::unique_ptr<CSurface> CaptureGameView() override {
    auto capture = std::make_unique<CCountedSurface>(capturesAlive);
    capture->Create32(CUiPanel::kScreenWidth, CUiPanel::kScreenHeight, 1);
    return capture;
  }
  CSurface* GetMessageWindowFrame() override { return frame.get(); }
  // Layers run from 0 to 7. A number outside that range and a layer without a picture both give
  // null.
  CSurface* GetLayerSurface(int layer) override { return layer >= 0 && layer < 8 ? layerSurfaces[layer].get() : nullptr; }

  // Stands in for the layer manager: reports size x bytes by size.
  bool DrawString(CSurface* surface, int x, int y, const char* text, int, RECT* out, int size, DWORD colour,
                  BYTE) override {
    // No pixels are drawn; only the rectangle is worked out. "Save" at 2,3 in size 14 gives right
    // 2 + 4 * 14 = 58 and bottom 17.
    if (!surface || !text || !out) return false;
    *out = RECT{x, y, x + static_cast<int>(std::strlen(text)) * size, y + size};
    drawnStrings.push_back(std::string(text) + "@" + std::to_string(colour));
    return true;
  }
  int MeasureString(CSurface* surface, const char* text, int size, int spacing, BYTE) override {
    // Spacing is added after every character, the last one too: "Save" in size 14 with spacing 1
    // is 4 * 15 = 60 wide.
    return surface && text ? static_cast<int>(std::strlen(text)) * (size + spacing) : 0;
  }
  void CrossfadeSurface(CSurface* source, int x, int y, int width, int height, int dstX, int dstY, int durationMs,
                        int noSkip) override {
    // Width and height are turned into right and bottom edges: x 1 with width 3 is stored as left
    // 1, right 4. Nothing is copied to the screen.
    crossfades.push_back({source, RECT{x, y, x + width, y + height}, POINT{dstX, dstY}, durationMs, noSkip});
  }

  CGraphicsArchiveSet* GetGraphicsArchives() override { return images; }
  CArchiveSet* GetSeArchives() override { return seSet; }
  CArchiveSet* GetVoiceArchives() override { return voiceSet; }
  CSoundManager* GetSoundManager() override { return sounds; }
  // Takes the item's bytes as 16-bit mono PCM, as the audio front-end would
  // hand decoded samples to the sound manager.
  bool LoadSoundToSlot(CArchiveFile* item, DWORD size, int slot) override {
    // The attempt is logged before the checks, so loads also counts the ones that fail.
    loads.push_back({slot, size});
    if (!item || !sounds || failLoads) return false;
    std::vector<BYTE> bytes(size);
    item->Read(bytes.data(), size);
    const WAVEFORMATEX format = MakePcmFormat(22050, 1, 16);
    return sounds->CreateSlotFromPcm(slot, &format, bytes.data(), size);
  }
  void SetMixerLevel(int line, BYTE level) override { mixerLevels.push_back({line, level}); }
  void SetMixerCdMute(BYTE flag) override { cdMutes.push_back(flag); }

  std::vector<RECT> redraws;
  std::vector<std::string> boxes;
  PanelButtons buttons;
  BYTE rightClick = 1;
  int cursorId = 7;
  // The snapshot exists from the start, while the strip, the frame and the layer surfaces are null
  // until a test makes them. Its colour has to match the backdrop string that the pixel tests
  // compare with.
  std::unique_ptr<CSurface> snapshot = MakeSurface(CUiPanel::kScreenWidth, CUiPanel::kScreenHeight, 0, 0, 64);
  std::unique_ptr<CSurface> strip;
  std::unique_ptr<CSurface> frame;
  std::unique_ptr<CSurface> layerSurfaces[8];
  int capturesAlive = 0;
  std::vector<std::string> drawnStrings;
  std::vector<Crossfade> crossfades;
  CGraphicsArchiveSet* images = nullptr;
  CArchiveSet* seSet = nullptr;
  CArchiveSet* voiceSet = nullptr;
  CSoundManager* sounds = nullptr;
  // When set, LoadSoundToSlot returns false even for a good item, after logging the attempt.
  bool failLoads = false;
  std::vector<SoundLoad> loads;
  std::vector<std::pair<int, BYTE>> mixerLevels;
  std::vector<BYTE> cdMutes;
};

// Items log their drawing and commands; `unusable` items map to 255. The
// opening step draws nothing and moves straight to running.
class CTestPanel : public CUiPanel {
 public:
  int MapItem(int item) override { return unusable.count(item) ? kNoItem : item; }
  void DrawNormal(int item, int) override { Draw("normal " + std::to_string(item), item); }
  void DrawHover(int item, int playSound) override {
    Draw("hover " + std::to_string(item) + (playSound ? "+sound" : ""), item);
  }
  void DrawPressed(int item, int) override { Draw("pressed " + std::to_string(item), item); }
  void OnCommand(int item) override { log.push_back("command " + std::to_string(item)); }
  // The base step runs first and the state is set last, so running wins over whatever the base
  // leaves there. The next Update then calls StRunning.
  void StOpening() override {
    CUiPanel::StOpening();
    log.push_back("opening");
    state = kStateRunning;
  }
  void StRunning() override { log.push_back("running"); }

  void SetItemRect(int item, RECT rect, bool enabled = true) { itemRects[item] = {rect, WORD(enabled ? 1 : 0)}; }
  // The mask holds one byte per screen pixel, row after row, so the point 799,1 is byte 1 * 800 +
  // 799 = 1599. It must exist before a byte is set or read; HasHitMask tells.
  void SetMaskByte(int x, int y, BYTE item) { hitMask[y * kScreenWidth + x] = item; }
  bool HasHitMask() const { return hitMask != nullptr; }
  BYTE MaskByte(int x, int y) const { return hitMask[y * kScreenWidth + x]; }
  // Joins the entries with ", " and empties the log, so each check sees just what happened since
  // the last one.
  std::string TakeLog() {
    std::string joined;
    for (const std::string& entry : log) joined += (joined.empty() ? "" : ", ") + entry;
    log.clear();
    return joined;
  }

  using CUiPanel::focusItem;
  using CUiPanel::hoverItem;
  using CUiPanel::keyItem;
  using CUiPanel::keyLatch;
  using CUiPanel::lastActivatedItem;
  using CUiPanel::soundNames;
  using CUiPanel::state;

  std::set<int> unusable;
  std::vector<std::string> log;

 private:
  // Every look covers a strip of the screen, so presenting has something to show.
  void Draw(const std::string& entry, int item) {
    log.push_back(entry);
    // Each item has its own strip ten pixels wide: item 3 marks x from 30 to 40 and y from 0 to
    // 10.
    AddDirtyRect(item * 10, 0, item * 10 + 10, 10);
  }
};

// Sets up the language, the program folder, the app and the fake host around each test. Panels
// reach the host through one global pointer, so a test can change host_ at any moment and the
// panel sees it at its next call.
class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_.MessageBoxes().SetOutput(nullptr);
    LoadLanguageTable(kLanguageEnglish);
    SetLanguageResourceIds(kLanguageEnglish);
    SetProgramFolder(folder_.str());
    app_ = std::make_unique<CGameApp>();
    SetPanelHost(&host_);
  }
  void TearDown() override {
    // The global pointer is cleared while host_ still exists, so nothing can reach the host after
    // the fixture is gone.
    SetPanelHost(nullptr);
    app_.reset();
    SetProgramFolder("");
  }

  // Opened and through its opening step: running, with the cursor nowhere.
  void OpenRunning(CTestPanel& panel) {
    ASSERT_TRUE(panel.Open());
    // This point is off the screen, so no item is hovered and no hover look gets into the log.
    const POINT away{-100, -100};
    ASSERT_TRUE(panel.Update(0, &away));
    ASSERT_EQ(panel.GetState(), CUiPanel::kStateRunning);
    // Removes the "opening" entry, so the test starts with an empty log.
    panel.TakeLog();
  }

  // Members are destroyed in reverse order: the host goes first and the platform last. A panel
  // declared in a derived fixture goes before them all, while the counter used by its captures is
  // still there.
  CHeadlessPlatform platform_;
  TempFolder folder_;
  std::unique_ptr<CGameApp> app_;
  CFakePanelHost host_;
};
