// Message windows on the headless platform: a host that stands in for the
// main window (game time, cursor, capture, commands, the voice) and records
// what the windows ask of it, pictures for the frames and buttons in a folder
// archive, and an interpreter whose pending instruction the windows release.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/LanguageTable.h"
#include "graphics/GraphicsArchiveSet.h"
#include "graphics/KanaByteTable.h"
#include "graphics/Surface.h"
#include "lib/ArchiveWriter.h"
#include "lib/Picture.h"
#include "lib/RawImageWriter.h"
#include "lib/TagHeadedWriter.h"
#include "platform/api/WindowMessages.h"
#include "save/SystemSaveFile.h"
#include "support/ScenarioRig.h"
#include "support/TempFolder.h"
#include "ui/message/MessageWindow.h"
#include "ui/message/MessageWindowHost.h"
#include "ui/message/MessageWindowSet.h"
#include "ui/panel/PanelHost.h"

// Tests set the plain fields to choose what the windows are told, and read the vectors, counters
// and flags to see what was asked for. Requests are only noted, in the order they arrive: a
// command sent by a button has no effect beyond its entry in commands.
class CFakeMessageHost : public CPanelHost, public CMessageWindowHost {
 public:
  void RedrawNow(const RECT& rect) override { redraws.push_back(rect); }
  int ShowMessageBox(const char* text, UINT) override {
    boxes.emplace_back(text);
    return 1;
  }
  PanelButtons ButtonsDown() override { return buttons; }
  // Hands out window 0's frame whichever window asks, which is how window 1's buttons end up on
  // window 0. The image is looked up at each call, so a reloaded frame is picked up; the answer is
  // null until the fixture sets windows.
  CSurface* GetMessageWindowFrame() override { return windows ? windows->GetFrameImage(0) : nullptr; }
  CGraphicsArchiveSet* GetGraphicsArchives() override { return images; }
  CScriptState* GetInterpreter() override { return interpreter; }

  DWORD GameTime() override { return now; }
  bool IsAnyScreenActive() override { return screenActive; }
  POINT CursorPosition() override { return cursor; }
  MessageSwitches Switches() override { return switches; }
  CSurface* DisplayedLayer() override { return displayed; }
  void SetOverrideCursor(int id) override { overrideCursor = id; }
  void ClearOverrideCursor() override { overrideCursor = kNoOverride; }
  void ForceCursor(int id) override { forcedCursors.push_back(id); }
  bool HasCursor(int) override { return true; }
  int CurrentCursorId() override { return 3; }
  bool IsVoicePlaying() override { return voicePlaying; }
  void StopVoice() override { voices.push_back("stop"); }
  void LoadVoice(const char* name) override { voices.push_back(std::string("load ") + name); }
  void PlayLoadedVoice() override { voices.push_back("play"); }
  void CaptureMouse() override { mouseCaptured = true; }
  void ReleaseMouse() override { mouseCaptured = false; }
  bool HasMouseCapture() override { return mouseCaptured; }
  void AcknowledgeClick() override { ++acknowledgedClicks; }
  int GetMessageWindowsState() override { return windowsState; }
  bool IsClickFromEnter() override { return fromEnter; }
  void SendCommand(UINT id) override { commands.push_back(id); }
  void NotifyLogClosed() override { ++logClosings; }

  // Marks that no override is set. It cannot be 0, because 0 is a cursor id the windows really set
  // during a page wait.
  static constexpr int kNoOverride = -100;
  std::vector<RECT> redraws;
  std::vector<std::string> boxes;
  PanelButtons buttons;
  CMessageWindowSet* windows = nullptr;
  CGraphicsArchiveSet* images = nullptr;
  CScenarioInterpreter* interpreter = nullptr;
  DWORD now = 1000;
  bool screenActive = false;
  // Off the frame, so no button lies under the cursor until a test moves it there.
  POINT cursor{-50, -50};
  MessageSwitches switches;
  CSurface* displayed = nullptr;
  int overrideCursor = kNoOverride;
  std::vector<int> forcedCursors;
  bool voicePlaying = false;
  // Stop, load and play share one list, so a test can check their order as well as the names.
  std::vector<std::string> voices;
  bool mouseCaptured = false;
  int acknowledgedClicks = 0;
  int windowsState = 1;
  bool fromEnter = false;
  std::vector<UINT> commands;
  int logClosings = 0;
};

// Takes the colour as 0xRRGGBB and stores it blue first with full alpha: 0x203060 becomes the
// bytes 60 30 20 FF.
inline Picture FilledPicture(int width, int height, DWORD rgb) {
  Picture p;
  p.width = width;
  p.height = height;
  p.bgra.resize(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < p.bgra.size(); i += 4) {
    p.bgra[i] = static_cast<std::uint8_t>(rgb);
    p.bgra[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
    p.bgra[i + 2] = static_cast<std::uint8_t>(rgb >> 16);
    p.bgra[i + 3] = 255;
  }
  return p;
}

// A sheet of `count` parts, each a 10 x 10 cell of the sheet drawn at
// (x0 + 10 k, y0) of the frame.
inline ByteVector PartsSheet(int count, int x0, int y0, DWORD rgb) {
  // With count 5 and x0 500 the sheet is 50 x 10; part 1 is cut from its columns 10..19 and lands
  // at 510..519 of the frame. That is why tests sample x = 515 for a button in its normal look.
  const Picture picture = FilledPicture(10 * count, 10, rgb);
  std::vector<PartsRecord> parts;
  for (int k = 0; k < count; ++k)
    parts.push_back(PartsRecord{static_cast<std::int16_t>(x0 + 10 * k), static_cast<std::int16_t>(y0),
                                static_cast<std::int16_t>(10 * k), 0, 10, 10});
  ByteVector out;
  std::string error;
  // An ASSERT would not compile here, as it returns without a value from a function that must
  // return one.
  EXPECT_TRUE(raw_images::EncodeRawRecord(picture, parts, out, error)) << error;
  return out;
}

// The frame's hit mask: the skip button (item 1) at 450..459 x 0..9, the
// auto button (item 2) at 400..409, the menu button (item 0) at 500..509.
inline ByteVector ButtonMask() {
  constexpr int kWidth = 600;
  constexpr int kHeight = 150;
  // The value 255 marks pixels that belong to no button, so it must stay distinct from the item
  // numbers 0 to 2 written below.
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(kWidth) * kHeight, 255);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      indices[static_cast<std::size_t>(y) * kWidth + 500 + x] = 0;
      indices[static_cast<std::size_t>(y) * kWidth + 450 + x] = 1;
      indices[static_cast<std::size_t>(y) * kWidth + 400 + x] = 2;
    }
  std::vector<std::uint8_t> palette(1024, 0);
  // A grey ramp: entry i has the colour (i, i, i), so a pixel's grey level equals its index.
  for (int i = 0; i < 256; ++i) palette[i * 4] = palette[i * 4 + 1] = palette[i * 4 + 2] = static_cast<std::uint8_t>(i);
  return tag_headed::Encode256GIndexed(kWidth, kHeight, indices, palette);
}

// The message bytes of one text run.
inline std::vector<BYTE> TextRun(const std::string& text) {
  // The two extra bytes are the leading 0xFF and the closing zero, which the fill already
  // supplies: "AB" becomes FF 41 42 00.
  std::vector<BYTE> bytes(text.size() + 2, 0);
  bytes[0] = 0xFF;
  for (std::size_t i = 0; i < text.size(); ++i) bytes[i + 1] = static_cast<BYTE>(text[i]);
  return bytes;
}

// Lets tests chain runs and control codes in reading order. The left side is taken by value, so
// the append leaves the caller's vector alone.
inline std::vector<BYTE> operator+(std::vector<BYTE> a, const std::vector<BYTE>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What the run bytes of `text` (all below 0x80) are drawn as.
inline std::string Glyphs(const std::string& text) {
  std::string out;
  // Two bytes per character, so n letters give 2n bytes, the same unit in which GetShownCount
  // counts.
  for (char c : text) out.append(reinterpret_cast<const char*>(KanaGlyph(static_cast<BYTE>(c))), 2);
  return out;
}

class MessageTest : public ::testing::Test {
 protected:
  static constexpr int kFrameWidth = 600;
  static constexpr int kFrameHeight = 150;

  // The order matters: the archive must be on disk before images_ indexes it, and the hosts and
  // host_.windows must be in place before windows are created and pictures loaded, since
  // GetMessageWindowFrame answers null until then.
  void SetUp() override {
    rig_.platform.MessageBoxes().SetOutput(nullptr);
    UseLanguage(kLanguageJapanese);
    g_systemSaveFile.SetSetting(CSystemSaveFile::effectSpeed, 0);
    // Pictures is virtual and called here rather than in a constructor, so a derived fixture can
    // replace the set.
    WriteFolderArchive(folder_.path() / "GRP", Pictures());
    ASSERT_TRUE(images_.Build(folder_.SystemPath().c_str(), "GRP"));
    host_.images = &images_;
    host_.interpreter = rig_.interpreter.get();
    SetPanelHost(&host_);
    SetMessageWindowHost(&host_);
    host_.windows = &set_;
    ASSERT_TRUE(set_.CreateWindows());
    ASSERT_TRUE(set_.LoadImages(0, "FRAME", "FRAMEMSK", "BUTTONS", "INDIC", "AUTO", "SKIP"));

    window_ = set_.Window(0);
    // Speed 0 types as much as the page takes in a single frame; tests about pacing set 40
    // instead.
    window_->SetTextSpeed(0);
  }
  // Both host pointers are global and point into this fixture, so they are cleared before host_ is
  // destroyed. The language is global too and is set back for tests that follow.
  void TearDown() override {
    SetMessageWindowHost(nullptr);
    SetPanelHost(nullptr);
    UseLanguage(kLanguageEnglish);
  }

  static void UseLanguage(int language) {
    g_language = language;
    LoadLanguageTable(language);
  }

  virtual std::vector<ArchiveItem> Pictures() {
    // The sheets start at the same x as the mask's buttons: 500, 400 and 450. FW000 is the
    // backdrop of the faces and FW007 the one face provided; tests rely on there being no FW008.
    return {{"FRAME", tag_headed::EncodeFull(FilledPicture(kFrameWidth, kFrameHeight, 0x203060))},
            {"FRAMEMSK", ButtonMask()},
            {"BUTTONS", PartsSheet(5, 500, 0, 0x808080)},
            {"INDIC", PartsSheet(7, 500, 130, 0xC0C000)},
            {"AUTO", PartsSheet(5, 400, 0, 0x00C000)},
            {"SKIP", PartsSheet(5, 450, 0, 0xC00000)},
            {"FW000", tag_headed::EncodeFull(FilledPicture(40, 40, 0x101010))},
            {"FW007", tag_headed::EncodeFull(FilledPicture(40, 40, 0xE0A080))}};
  }

  // The window begun and given a message; the bytes stay with the fixture.
  void StartMessage(const std::vector<BYTE>& bytes) {
    // The window gets a bare pointer and reads from it in later frames, so the bytes must outlive
    // this call; a temporary passed by a test would be gone by the first Frame.
    message_ = bytes;
    window_->BeginMessage();
    window_->StartMessageText(message_.data(), static_cast<int>(message_.size()));
  }

  // One frame after `ms` of game time.
  void Frame(DWORD ms = 17) {
    // Time moves before the update, so the windows see the new time in this very frame.
    host_.now += ms;
    set_.UpdateAll();
  }

  // A click at a point of the screen (the host's desktop is the client area).
  void Click(int x = 100, int y = 100) {
    set_.OnLButtonDown(MK_LBUTTON, x, y);
    set_.OnLButtonUp(0, x, y);
  }

  std::string SaveInfoText() const {
    // The block holds the title from byte 0 and the text from byte 80, so a text of 79 bytes and
    // its closing zero just fit.
    BYTE info[160] = {};
    rig_.interpreter->GetSaveInfo(info);
    return std::string(reinterpret_cast<const char*>(info + 80));
  }
  std::string SaveInfoTitle() const {
    BYTE info[160] = {};
    rig_.interpreter->GetSaveInfo(info);
    return std::string(reinterpret_cast<const char*>(info));
  }
  bool InstructionReleased() const { return rig_.interpreter->GetPendingOpcode() == CScenarioInterpreter::kPendingNone; }

  // Members are destroyed in reverse order, so set_ goes before the host, the images and the
  // interpreter its windows work with.
  ScenarioRig rig_;
  TempFolder folder_;
  CGraphicsArchiveSet images_;
  CFakeMessageHost host_;
  CMessageWindowSet set_;
  CMessageWindow* window_ = nullptr;
  std::vector<BYTE> message_;
};
