// A fake main window for the click waits and the input opcodes: a real window
// of the window layer, so that scripted input arrives as it does in the game.
// Its handlers keep the left-button and Enter bytes the way the game window's
// do (a press counts only while the button or key is physically down) and
// end a waiting region selection on a button release; it owns a cursor
// manager and the click regions, and holds the switches the interpreter reads.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "graphics/Surface.h"
#include "platform/api/KeyState.h"
#include "platform/api/MessageQueue.h"
#include "platform/api/VirtualKeys.h"
#include "platform/api/Wnd.h"
#include "platform/headless/EventScript.h"
#include "support/ScenarioRig.h"
#include "window/ClickRegions.h"
#include "window/CursorManager.h"

class CInputHost : public CFakeScenarioHost, public CClickRegionHost, public CWnd {
 public:
  CInputHost() {
    ResetKeyStates();
    CreateEx(0, "InputHost", "game", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr);
    cursors = std::make_unique<CCursorManager>(nullptr);
    soundAvailable = true;
    messageWindowState = 1;
  }
  ~CInputHost() override { ResetKeyStates(); }

  // The scenario host.
  bool IsSystemScreenOpen() override { return screenOpen; }
  bool IsLeftDown() override { return leftDown; }
  bool IsEnterDown() override { return enterDown; }
  void ClearLeftAndEnterDown() override { leftDown = enterDown = false; }
  WORD ReadJoystick() override { return joystick; }
  bool IsSoundSlotPlaying(int slot) override { return slot == 32 && voicePlaying; }
  void DisableRightClickAndQuickSave() override { ++clickInputDisabled; }
  CCursorManager* GetCursorManager() override { return cursors.get(); }
  CClickRegions* GetClickRegions() override { return &regions; }
  void SetCursorClip(const RECT* clientRect) override {
    clips.push_back(clientRect ? std::optional<RECT>(*clientRect) : std::nullopt);
  }
  HWND GetMainWindowHandle() override { return GetSafeHwnd(); }
  bool OpenConfirmation(BYTE mode, const char* text, ConfirmCallback callback, void* context) override {
    if (!confirmationOpens) return false;
    confirmModes.push_back(mode);
    confirmTexts.emplace_back(text);
    confirmCallback = callback;
    confirmContext = context;
    return true;
  }
  void SetModalOpen(bool open) override { calls.push_back(open ? "modal on" : "modal off"); }
  void RememberMixerLevels() override { calls.push_back("remember mixer"); }
  void RestoreMixerLevels() override { calls.push_back("restore mixer"); }
  void RestartSound() override { calls.push_back("restart sound"); }
  void SwitchWindowMode(int fullScreen, int force) override {
    calls.push_back("switch " + std::to_string(fullScreen) + " " + std::to_string(force));
  }

  // The click regions' host.
  CFlagTable* RegionFlags() override { return interpreter ? interpreter->GetFlags() : nullptr; }
  CVariableTable* RegionVariables() override { return interpreter ? interpreter->GetVariables() : nullptr; }
  void CompleteRegionInstruction() override {
    if (interpreter) interpreter->CompleteInstruction();
  }
  POINT CursorClientPosition() override {
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(GetSafeHwnd(), &point);
    return point;
  }
  void InvertOnDisplayedLayer(const RECT& rect, BYTE, BYTE, BYTE) override { inversions.push_back(rect); }
  bool KeyPressedBit(int vk) override { return pressed.count(vk) != 0; }
  bool KeyReleasedBit(int vk) override { return released.count(vk) != 0; }
  void ClearKeyStateMap() override {
    pressed.clear();
    released.clear();
  }
  std::unique_ptr<CSurface> LoadHitMaskPicture(const char*) override { return nullptr; }
  CSurface* LayerSurface(int layer) override { return layer == maskLayer ? maskSurface.get() : nullptr; }

  CScenarioInterpreter* interpreter = nullptr;
  std::unique_ptr<CCursorManager> cursors;
  CClickRegions regions{*this};
  bool leftDown = false;
  bool enterDown = false;
  WORD joystick = 0;
  bool voicePlaying = false;
  int clickInputDisabled = 0;
  std::vector<std::optional<RECT>> clips;
  bool confirmationOpens = true;
  std::vector<BYTE> confirmModes;
  std::vector<std::string> confirmTexts;
  ConfirmCallback confirmCallback = nullptr;
  void* confirmContext = nullptr;
  std::vector<std::string> calls;
  std::vector<RECT> inversions;
  std::set<int> pressed, released;
  std::vector<POINT> moves;
  int maskLayer = -1;
  std::unique_ptr<CSurface> maskSurface;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    switch (message) {
      case WM_LBUTTONDOWN:
        if (IsPhysicalKeyDown(VK_LBUTTON)) Press(VK_LBUTTON), leftDown = true;
        break;
      case WM_LBUTTONUP:
        Release(VK_LBUTTON);
        if (regions.regionMode != CClickRegions::kNoSelection) regions.FinishRegionSelect(x, y, 1);
        leftDown = false;
        break;
      case WM_RBUTTONDOWN: Press(VK_RBUTTON); break;
      case WM_RBUTTONUP:
        Release(VK_RBUTTON);
        if (regions.regionMode == CClickRegions::kWaitingCancellable) regions.FinishRegionSelect(x, y, -1);
        break;
      case WM_MOUSEMOVE: moves.push_back({x, y}); break;
      case WM_KEYDOWN:
        // A press that is not physically down was posted by someone: ignored.
        if (wParam == VK_RETURN && !IsPhysicalKeyDown(VK_RETURN)) break;
        Press(static_cast<int>(wParam));
        if (wParam == VK_RETURN) enterDown = true;
        break;
      case WM_KEYUP:
        Release(static_cast<int>(wParam));
        if (wParam == VK_RETURN) enterDown = false;
        if (wParam == VK_ESCAPE) regions.escReleased = 1;
        break;
      default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  void Press(int vk) {
    pressed.insert(vk);
    released.erase(vk);
  }
  void Release(int vk) {
    released.insert(vk);
    pressed.erase(vk);
  }
};

// The scenario rig on the input host: passes that dispatch the window's
// messages before each poll, as the game loop's message loop does.
class InputRig : public BasicScenarioRig<CInputHost> {
 public:
  InputRig() { host.interpreter = interpreter.get(); }

  void Events(const char* script) {
    EventScriptResult parsed = ParseEventScript(script);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    platform.Windows().SetEvents(std::move(parsed.events));
  }

  // Runs passes until the probes change (returning the time of that pass),
  // the game ends or `passes` have run; -1 when no probe ran.
  long RunToProbe(int passes = 10000) {
    const std::size_t before = probes.size();
    for (int i = 0; i < passes; ++i) {
      const DWORD now = timeGetTime();
      if (!Pass()) return probes.size() != before ? static_cast<long>(now) : -1;
      if (probes.size() != before) return static_cast<long>(now);
    }
    return -1;
  }
  // False when the game ended.
  bool Pass() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    return Run(1);
  }
  bool RunPasses(int passes) {
    for (int i = 0; i < passes; ++i)
      if (!Pass()) return false;
    return true;
  }
};
