// A scenario interpreter on the headless platform with a fake main window and
// scenarios held in memory, for tests that run assembled scenarios.
#pragma once

#include <gtest/gtest.h>
#include <strings.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/LanguageTable.h"
#include "data/ResourceIds.h"
#include "interpreter/ScenarioHost.h"
#include "interpreter/ScenarioInterpreter.h"
#include "interpreter/ScenarioSource.h"
#include "lib/scenario/ScenarioAssembler.h"
#include "platform/api/Clock.h"
#include "platform/headless/HeadlessPlatform.h"

class CFakeScenarioHost : public CScenarioHost {
 public:
  struct Box {
    std::string text;
    UINT type;
  };

  int ShowMessageBox(const char* text, UINT type) override {
    boxes.push_back({text, type});
    return 1;
  }
  bool IsSystemScreenOpen() override { return screenOpen; }
  bool IsMessageLogOpen() override { return logOpen; }
  void NotifyGameLoaded() override { ++gamesLoaded; }
  void StopMessageTyping() override { ++typingStops; }
  bool ClickEndsSkip() override { return clickEndsSkip; }
  void StopSoundSlot(int slot, bool release) override { stoppedSlots.push_back({slot, release}); }
  void ClearCursorOverride() override { ++cursorClears; }
  CMessageWindowSet* GetMessageWindows() override { return messageWindows; }
  bool IsSoundAvailable() override { return soundAvailable; }
  void ShowMessageWindows(bool show) override { windowShows.push_back(show); }
  int GetMessageWindowState() override { return messageWindowState; }
  void SetBacklogAllowed(bool allowed) override { backlogAllowed = allowed; }
  bool IsBacklogAllowed() override { return backlogAllowed; }
  bool IsScrollViewActive() override { return scrollViewActive; }
  bool IsScrollViewFinishing() override { return scrollViewFinishing; }
  DWORD GetShownCharacterCount() override { return shownCharacters; }
  void SetShownCharacterCount(DWORD count) override { shownCharacters = count; }
  CLayerManager* GetLayerManager() override { return layers; }

  std::vector<Box> boxes;
  bool screenOpen = false;
  bool logOpen = false;
  bool clickEndsSkip = true;
  int gamesLoaded = 0;
  int typingStops = 0;
  int cursorClears = 0;
  std::vector<std::pair<int, bool>> stoppedSlots;
  CMessageWindowSet* messageWindows = nullptr;
  bool soundAvailable = false;
  std::vector<bool> windowShows;
  int messageWindowState = 0;
  bool backlogAllowed = false;
  bool scrollViewActive = false;
  bool scrollViewFinishing = false;
  DWORD shownCharacters = 0;
  CLayerManager* layers = nullptr;
};

class CMemoryScenarioSource : public CScenarioSource {
 public:
  struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
  };

  bool HasArchive() const override { return hasArchive; }
  bool ReadScenario(const char* name, std::vector<BYTE>& bytes) override {
    ++reads;
    auto found = files.find(name);
    if (found == files.end()) return false;
    bytes = found->second;
    return true;
  }

  std::map<std::string, std::vector<BYTE>, NoCase> files;
  bool hasArchive = true;
  int reads = 0;
};

// Instructions of opcode 11 (undefined, so it only completes) carrying a text
// serve as probes: the rig records the text of each probe it runs.
constexpr BYTE kProbeOpcode = 11;

// Host: the fake main window, or a test's own kind of it.
template <class Host>
class BasicScenarioRig {
 public:
  // Scenarios come from memory unless another source is given.
  explicit BasicScenarioRig(std::unique_ptr<CScenarioSource> scenarioSet = nullptr) {
    LoadLanguageTable(kLanguageEnglish);
    SetLanguageResourceIds(kLanguageEnglish);
    if (!scenarioSet) {
      auto memory = std::make_unique<CMemoryScenarioSource>();
      source = memory.get();
      scenarioSet = std::move(memory);
    }
    interpreter = std::make_unique<CScenarioInterpreter>(host, std::move(scenarioSet), "ISF", "START");
  }

  void AddFile(const std::string& name, std::vector<BYTE> bytes) { source->files[name] = std::move(bytes); }

  void Add(const std::string& name, const std::string& text, const ScenarioFileOptions& options = {}) {
    std::string error;
    auto file = AssembleScenario(text, options, error);
    ASSERT_TRUE(file) << error;
    AddFile(name, std::move(*file));
  }

  // Game-loop passes: the poll, one step when it allows, one millisecond.
  // Stops after a step that ends the game, or after `passes`. Returns false
  // when the game ended.
  bool Run(int passes = 10000) {
    for (int i = 0; i < passes; ++i) {
      if (interpreter->PollWait(timeGetTime())) {
        RecordProbe();
        if (!interpreter->Step()) return false;
      }
      platform.Clock().Advance(1);
    }
    return true;
  }

  CScenarioInterpreter& Interp() { return *interpreter; }
  std::string LastBoxText() const { return host.boxes.empty() ? std::string() : host.boxes.back().text; }

  CHeadlessPlatform platform;
  Host host;
  CMemoryScenarioSource* source = nullptr;  // null when another source was given
  std::unique_ptr<CScenarioInterpreter> interpreter;
  std::string probes;

 private:
  void RecordProbe() {
    if (interpreter->IsHalted() || interpreter->GetPendingOpcode() != CScenarioInterpreter::kPendingNone) return;
    const CScenarioImage& image = interpreter->GetScenario();
    const DWORD pc = interpreter->GetProgramCounter();
    if (pc + 3 >= image.CodeSize() || image.Code()[pc] != kProbeOpcode) return;
    const DWORD text = pc + ((image.Code()[pc + 1] & 0x80) ? 3 : 2);
    probes += reinterpret_cast<const char*>(image.Code() + text);
  }
};

using ScenarioRig = BasicScenarioRig<CFakeScenarioHost>;
