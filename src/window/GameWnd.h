// The one game window. It creates every subsystem object while it handles
// WM_CREATE, owns them behind plain pointers, hands them out, and deletes them
// in its destructor in a fixed order; its message map receives all input,
// commands and media notifications.
#pragma once

#include <atomic>
#include <memory>

#include "interpreter/ScenarioHost.h"
#include "platform/api/Accelerators.h"
#include "platform/api/WinTypes.h"
#include "platform/api/Wnd.h"
#include "window/ClickRegions.h"

class CCursorManager;
class CArchiveSet;
class CGraphicsArchiveSet;
class CPopupMenuHolder;
class CScenarioInterpreter;
class CSystemScreenManager;

class CGameWnd : public CWnd, public CScenarioHost, public CClickRegionHost {
 public:
  CGameWnd();
  ~CGameWnd() override;

  // Makes the window with its 800 x 600 client area; 1 on success, 0 when it cannot be made.
  BOOL Create();
  // The accelerator keys first, then the framework's default.
  BOOL PreTranslateMessage(MSG* msg) override;

  // The game's message boxes: the modal frame around the framework's box,
  // owned by this window (caption TITLE for the first).
  int ShowMessageBox(const char* text, UINT type) override;
  int ShowMessageBoxCaption(const char* text, const char* caption, UINT type);
  // Called with 0 before and 1 after every modal box or dialog; it does nothing.
  void EnableGameInput(int flag);
  // Invalidate without or with erasing, then paint at once.
  void RedrawNow(const RECT* rect, BOOL erase);
  // The save folder followed by the system save file's name, cut to size - 1
  // characters in a zeroed buffer; returns the length copied.
  int GetSystemSavePath(char* buffer, int size) const;
  // Bytes of one save record (all 60 with the flag).
  DWORD GetSaveRecordSize(bool all);
  DWORD GetSaveDataStart(bool fromFile) const;
  bool AllowMessageFlagLoad() const { return true; }
  void ResumeInterpreter();
  void ChildMouseHook(int, int, int) {}

  // The game loop's parts (run by the application's idle processing).
  void MouseTick(DWORD ticks, DWORD now);
  void FrameUpdate(DWORD now);

  // Full screen (1) or the desktop (0); nothing happens when the mode is already
  // set unless forced. Returns the display change's result.
  LONG SetDisplayMode(BYTE fullScreenFlag, int force);

  bool IsAppActive() const { return appActive != 0; }
  bool IsMenuOpen() const { return menuOpen != 0; }
  void SetMenuOpen(bool open) { menuOpen = open ? 1 : 0; }
  bool IsDisplayRestoreArmed() const { return displayRestoreArmed != 0; }
  void SetDisplayRestoreArmed(bool armed) { displayRestoreArmed = armed ? 1 : 0; }
  bool IsActiveWindow() const;
  // Visible and not minimized: the state in which the game loop does its work.
  bool IsShowingGame() const;
  CScenarioInterpreter* GetInterpreter() const { return interpreter; }
  CGraphicsArchiveSet* GetGraphicsSet() const { return graphicsSet; }
  CArchiveSet* GetDataSet() const { return dataSet; }
  CArchiveSet* GetVoiceSet() const { return voiceSet; }
  CArchiveSet* GetSeSet() const { return seSet; }
  CArchiveSet* GetMidiSet() const { return midiSet; }
  CArchiveSet* GetMusicSet() const { return musicSet; }

  // What the interpreter asks of its host.
  bool IsSystemScreenOpen() override;
  bool IsMessageLogOpen() override { return logOpen != 0; }
  void NotifyGameLoaded() override {}
  void StopMessageTyping() override {}
  bool ClickEndsSkip() override;
  void StopSoundSlot(int, bool) override {}
  void ClearCursorOverride() override {}

  // What the click regions ask of their host (GameWndRegions.cpp).
  CFlagTable* RegionFlags() override;
  CVariableTable* RegionVariables() override;
  void CompleteRegionInstruction() override;
  POINT CursorClientPosition() override;
  void InvertOnDisplayedLayer(const RECT& clientRect, BYTE red, BYTE green, BYTE blue) override;
  bool KeyPressedBit(int vk) override;
  bool KeyReleasedBit(int vk) override;
  void ClearKeyStateMap() override;
  WORD ReadJoystick() override;
  std::unique_ptr<CSurface> LoadHitMaskPicture(const char* name) override;
  CSurface* LayerSurface(int layer) override;

  // WM_SETCURSOR: the cursor manager decides the client area's cursor.
  BOOL OnSetCursor(HWND window, UINT hitTest, UINT message);
  bool SetLogCursor();

  BYTE created = 0;
  BYTE destroying = 0;
  BYTE currentDisplayMode = 255;
  BYTE displayRestoreArmed = 1;
  BYTE leftDown = 0, rightDown = 0, middleDown = 0, enterDown = 0;
  BYTE quitConfirmed = 0;
  RECT* clipRect = nullptr;
  BYTE modalOpen = 0;
  BYTE rightClickOn = 0;
  BYTE settingsSheetOpen = 0;
  BYTE logOpen = 0;
  BYTE logAllowed = 0;
  BYTE windowsStateBeforeLog = 0;
  CArchiveSet* dataSet = nullptr;
  CArchiveSet* voiceSet = nullptr;
  CArchiveSet* seSet = nullptr;
  CArchiveSet* midiSet = nullptr;
  CArchiveSet* musicSet = nullptr;
  CScenarioInterpreter* interpreter = nullptr;
  CGraphicsArchiveSet* graphicsSet = nullptr;
  BYTE menuOpen = 0;
  CPopupMenuHolder* popupMenu = nullptr;
  CCursorManager* cursors = nullptr;
  CSystemScreenManager* screens = nullptr;
  // The click regions with their selection state, hit mask and keyboard highlight.
  CClickRegions regions{*this};
  BYTE quickLoadEnabled = 1;
  BYTE quickSaveEnabled = 0;
  HACCEL accelerators = nullptr;
  BYTE simulatedClick = 0;
  BYTE voiceResumeWait = 0;
  std::atomic<BYTE> fadeThreadRunning{0};
  BYTE fadeSavedRightClick = 0, fadeCompletionPending = 0;
  int lastMouseX = -1, lastMouseY = -1;
  BYTE appActive = 1;
  BYTE activationPending = 1, windowActivated = 0, minimized = 0, sizeSeen = 0, mediaResumed = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int OnCreate(CREATESTRUCTA* create);
  void OnClose();
  void OnDestroy();
  void OnPaint();
  void OnActivateApp(BOOL active);
  // The quit question of the close box; false when it did not open.
  bool OpenQuitConfirmation();

  bool BuildGraphicsSet();
  int ShowGraphicsArchiveFailure();
  void BuildArchiveSets();
  bool CreateInterpreter();
  void FinishThreadedFade();
  void ClearButtonState();
};

// The one game window, set by the application's start-up.
extern CGameWnd* g_gameWnd;
