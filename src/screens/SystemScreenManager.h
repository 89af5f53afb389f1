// The owner of the full-screen system screens. It keeps the stack of open
// screens, drives the top one once per frame with the game time, forwards the
// main window's mouse and key input to it and paints the window from the
// background snapshot while any screen is open. It holds the two pictures the
// screens draw with: the snapshot, a frozen copy of the game view taken when
// the first screen opens, and the thumbnail strip of the 60 save slots. It
// also turns joystick 0 into key messages for the main window.
// Window thread only.
#pragma once

#include <memory>

#include "interpreter/ConfirmCallback.h"
#include "platform/api/WinTypes.h"

class CLoadScreen;
class COptionScreen;
class CSurface;
class CUiPanel;

class CSystemScreenManager {
 public:
  // Screen slots.
  static constexpr int kOptions = 0;
  static constexpr int kSave = 1;
  static constexpr int kLoad = 2;
  static constexpr int kConfirm = 3;
  static constexpr int kMenu = 4;
  static constexpr int kTitle = 6;
  static constexpr int kInfoPage = 7;
  static constexpr int kSlotCount = 8;

  static constexpr int kStripWidth = 110;
  static constexpr int kStripRowsPerSlot = 82;
  static constexpr int kStripSlots = 60;

  // Joystick bits: directions 0 to 3, buttons from bit 4.
  static constexpr WORD kJoyUp = 1 << 0;
  static constexpr WORD kJoyDown = 1 << 1;
  static constexpr WORD kJoyLeft = 1 << 2;
  static constexpr WORD kJoyRight = 1 << 3;
  static constexpr WORD kJoyFirstButton = 1 << 4;
  // Marks the key-down messages the joystick posts (a reserved bit of a key
  // message's lParam), so that the main window's filter of Enter presses that
  // are not physically down lets them through.
  static constexpr LPARAM kJoystickKeyMark = LPARAM{1} << 25;
  static constexpr DWORD kFirstRepeatMs = 500;
  static constexpr DWORD kRepeatMs = 30;

  CSystemScreenManager();
  CSystemScreenManager(const CSystemScreenManager&) = delete;
  CSystemScreenManager& operator=(const CSystemScreenManager&) = delete;
  virtual ~CSystemScreenManager();

  // Builds the screens and the strip and probes the joystick; false at the
  // first failure, keeping what was built.
  bool Create();
  void Destroy();
  // The per-frame step; false once no screen is open.
  bool Tick(DWORD now);
  bool NotifyGameLoaded();

  void SetScreenMode(int slot, int mode);
  void SetScreenString(int slot, int stringSlot, const char* text);
  bool OpenOptions();
  bool OpenSave();
  bool OpenLoad();
  bool OpenMenu();
  bool OpenConfirm(const char* text, ConfirmCallback callback, void* context);
  bool OpenTitle(int variable);
  bool OpenScreen(int slot, int argument);

  bool IsAnyScreenActive() const;
  bool IsScreenActive(int slot) const;
  bool IsLoadDone() const;
  bool IsReturnedToTitle() const;
  bool ScreenAllowsWindowToggle(int slot) const;
  // True only when every active screen lets the message windows be toggled.
  bool AllowsWindowToggle() const;
  void Paint(HDC dc, const RECT* update);
  void ResetScreen(int slot);

  // Input of the main window, in client coordinates, for the top screen.
  void OnLButtonDown(UINT flags, const POINT* pt);
  void OnLButtonUp(UINT flags, const POINT* pt);
  void OnRButtonDown(UINT flags, const POINT* pt);
  void OnRButtonUp(UINT flags, const POINT* pt);
  void OnMButtonDown(UINT flags, const POINT* pt);
  void OnMButtonUp(UINT flags, const POINT* pt);
  void OnMouseMove(UINT flags, const POINT* pt);
  void OnMouseWheel(UINT flags, int delta, const POINT* pt);
  void OnKeyDown(UINT vk, UINT repeat, UINT flags);
  void OnKeyUp(UINT vk, UINT repeat, UINT flags);

  bool CaptureSnapshot();
  static bool ProbeJoystick();
  static WORD ReadJoystick();
  bool PlaySystemSound(const char* name, int respectMute, int level);

  CSurface* GetBackgroundSnapshot() const { return snapshot.get(); }
  CSurface* GetThumbnailStrip() const { return strip.get(); }
  CUiPanel* GetScreen(int slot) const;
  // The stack from the bottom; -1 past the top.
  int GetStackEntry(int index) const;
  int GetTopIndex() const { return top; }
  bool HasJoystick() const { return joystickPresent != 0; }

 private:
  static bool IsSlot(int slot) { return slot >= 0 && slot < kSlotCount; }
  CUiPanel* TopScreen() const;
  CLoadScreen* LoadScreen() const;
  COptionScreen* OptionScreen() const;
  // Steps 1 to 4 of every opening around the screen's own opening operation.
  template <typename OpenFn>
  bool OpenSlot(int slot, OpenFn open);
  void Pop();
  void AfterLastScreenClosed();
  void ReleaseEndedPanelSounds();
  void PollJoystick(DWORD now);
  void PostJoystickKeys(WORD bits);
  void ReleaseJoystickKeys();

  static constexpr int kPanelSoundSlots = 6;

  CUiPanel* screens[kSlotCount] = {};
  int stack[kSlotCount];
  int top = -1;
  BYTE panelSoundLatches[kPanelSoundSlots] = {};
  std::unique_ptr<CSurface> snapshot;
  std::unique_ptr<CSurface> strip;
  POINT cursor{};
  BYTE joystickPresent = 0;
  WORD postedKeys = 0;
  DWORD nextRepeat = 0;
};
