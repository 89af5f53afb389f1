// The one game window. It creates every subsystem object while it handles
// WM_CREATE, owns them behind plain pointers, hands them out, and deletes them
// in its destructor in a fixed order; its message map receives all input,
// commands and media notifications.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "interpreter/ConfirmCallback.h"
#include "interpreter/ScenarioHost.h"
#include "platform/api/Accelerators.h"
#include "platform/api/WinTypes.h"
#include "platform/api/Wnd.h"
#include "sound/SoundHost.h"
#include "window/ClickRegions.h"

class CAudioSystem;
class CCdAudioPlayer;
class CCursorManager;
class CMixerVolume;
class CArchiveSet;
class CGraphicsArchiveSet;
class CLayerManager;
class CMessageWindowSet;
class CMoviePlayer;
class CPopupChoiceWnd;
class CPopupLogWnd;
class CPopupMenuHolder;
class CPopupMessageWnd;
class CScenarioInterpreter;
class CSoundManager;
class CSurface;
class CSystemScreenManager;
class CVKTPropertySheetSystem;

class CGameWnd : public CWnd, public CScenarioHost, public CClickRegionHost, public CSoundHost {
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
  // The whole switch between full screen (1) and the window (0), with the
  // window's frame, position and cursor clip (GameWndDisplay.cpp).
  void SwitchWindowMode(int fullScreenFlag, int force) override;

  // Activation bookkeeping (GameWndActivation.cpp).
  void UpdateDisplayForActivation(bool active);
  void PauseOrResumeMedia(bool resume);

  // Input (GameWndInput.cpp). A left release that no region selection takes:
  // it ends a voice or sound-effect wait, or a running movie.
  void AcknowledgeClick();
  // The message log: opened by the wheel, PgUp or Home (mode 0 at the newest
  // page, 1 at the oldest), closed by the log itself.
  void TryOpenLog(int mode);
  void OpenLog(int mode);
  void CloseLog();

  // Commands (GameWndCommands.cpp).
  // The commands another program may hand the game: load, save, properties,
  // return to the title, exit and the log.
  static bool TakesCommandFromOutside(UINT id);
  void OnClearWindow();
  // 0 toggles skipping, 1 starts the Ctrl skip, -1 ends it.
  void SetSkipMode(int mode);
  // 1 when the player answered Yes to the exit question.
  int ConfirmExit();
  void ReturnToTitle();
  void RunSettingsSheet(int page);
  // Bit 0: the load pages, bit 1: the save pages.
  void RunSaveLoadSheet(int modes);

  // Quick save and quick load over slots 50 to 59 (GameWndQuickSave.cpp).
  int FindQuickSlot(bool forSaving) const;
  void QuickSave();
  void QuickLoad();
  bool AnyQuickSlotUsed() const;
  bool IsQuickSaveEnabled() const { return quickSaveEnabled != 0; }
  bool IsQuickLoadEnabled() const { return quickLoadEnabled != 0; }
  bool RefreshThumbnail(int slot);
  bool LoadAllThumbnails();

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
  CLayerManager* GetLayers() const { return layers; }
  CArchiveSet* GetDataSet() const { return dataSet; }
  CArchiveSet* GetVoiceSet() override { return voiceSet; }
  CArchiveSet* GetSeSet() override { return seSet; }
  CArchiveSet* GetMidiSet() const { return midiSet; }
  CArchiveSet* GetMusicSet() override { return musicSet; }
  CPopupChoiceWnd* GetChoicePopup() override { return choicePopup; }
  CPopupMessageWnd* GetMessagePopup(int n) override;
  CAudioSystem* GetAudio() override { return audio; }
  CCdAudioPlayer* GetCdPlayer() override { return cdPlayer; }
  CMixerVolume* GetMixer() override { return mixer; }

  // What the sound manager asks of its host.
  bool IsVoiceResumeWaitSet() override { return voiceResumeWait != 0; }
  void ClearVoiceResumeWait() override { voiceResumeWait = 0; }
  bool IsSettingsSheetOpen() override { return settingsSheetOpen != 0; }
  void SetSoundSlotState(int slot, BYTE state) override;

  // What the interpreter asks of its host.
  bool IsSystemScreenOpen() override;
  bool IsMessageLogOpen() override { return logOpen != 0; }
  CLayerManager* GetLayerManager() override { return layers; }
  void SetRightClickSwitch(bool on) override { rightClickOn = on ? 1 : 0; }
  void SetQuickKeySwitch(BYTE value) override;
  void NotifyGameLoaded() override;
  void StopMessageTyping() override;
  void EndMessagesAndChoices() override;
  CMessageWindowSet* GetMessageWindows() override;
  DWORD GetShownCharacterCount() override;
  void SetShownCharacterCount(DWORD count) override;
  bool ClickEndsSkip() override;
  void StopSoundSlot(int slot, bool release) override;
  void ClearCursorOverride() override;
  void SetCursorOverride(int id) override;
  void SetBacklogAllowed(bool allowed) override { logAllowed = allowed ? 1 : 0; }
  bool IsBacklogAllowed() override { return logAllowed != 0; }
  // The click waits and input opcodes (GameWndScenarioInput.cpp).
  bool IsLeftDown() override { return leftDown != 0; }
  bool IsEnterDown() override { return enterDown != 0; }
  void ClearLeftAndEnterDown() override;
  void DisableRightClickAndQuickSave() override;
  CCursorManager* GetCursorManager() override { return cursors; }
  CMoviePlayer* GetMoviePlayer() override { return movie; }
  CClickRegions* GetClickRegions() override { return &regions; }
  void SetCursorClip(const RECT* clientRect) override;
  HWND GetMainWindowHandle() override { return GetSafeHwnd(); }
  void SetModalOpen(bool open) override { modalOpen = open ? 1 : 0; }
  bool OpenConfirmation(BYTE mode, const char* text, ConfirmCallback callback, void* context) override;
  bool IsSoundAvailable() override { return GetSoundManager() != nullptr; }
  bool IsSoundSlotPlaying(int slot) override;
  void RestartSound() override;
  void RememberMixerLevels() override;
  void RestoreMixerLevels() override;
  // The threaded fade and the music transitions (GameWndEffects.cpp).
  void HoldForThreadedFade() override;
  void SetThreadedFadeRunning(bool running) override;
  bool IsQuitConfirmed() override { return quitConfirmed != 0; }
  void RedrawScreen() override;
  void RunFrameUpdate(DWORD now) override { FrameUpdate(now); }
  // The script's system facilities: the screens (GameWndForwarders.cpp), the
  // archive sets (GameWndArchives.cpp) and the screen-save request.
  bool OpenSave() override;
  bool OpenLoad() override;
  bool OpenOptions() override;
  bool OpenTitle(int variable) override;
  void SetScreenMode(int slot, int mode) override;
  void SetScreenString(int slot, int stringSlot, const char* text) override;
  int ReplaceArchiveSet(BYTE kind, const char* base) override;
  bool UsesMusicArchive() override;
  std::unique_ptr<CScenarioSource> BuildScenarioSource(const char* base) override;
  void PostScreenShotRequest(const ScreenShotSettings* settings, LONG layer) override;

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

  // The subsystems that input, commands and activation reach
  // (GameWndForwarders.cpp). Those this window does not build yet answer as
  // if they were absent, the way every forwarder answers without its object.
  // The system screens.
  virtual BOOL IsAnyScreenActive();
  virtual BOOL IsScreenActive(int slot);
  virtual void PassInputToScreens(UINT message, WPARAM wParam, LPARAM lParam);
  // Opens the confirmation screen in the mode.
  virtual BOOL OpenConfirm(BYTE mode, const char* text, ConfirmCallback callback, void* context);
  virtual BOOL PlaySystemSound(const char* name, int first, int second);
  virtual CSurface* GetThumbnailStrip();
  bool CanHideMessageWindows();
  // The message windows of the screen object: 0 none shown, 1 shown, 2 put away.
  int GetMessageWindowState() override;
  virtual void PassInputToMessageWindows(UINT message, WPARAM flags, POINT screenPoint);
  // A key for the message windows' choices: a press, or the release of a key.
  virtual void PassKeyToChoices(UINT vk, bool release);
  virtual bool IsMessageWindowSliding();
  // Some message window waits at a page end (its display state 2).
  virtual bool IsMessageWindowWaitingForClick();
  // 1 hides every message window with its slide, 0 shows them.
  virtual void SlideShowHideAll(int hide);
  // The message log of the screen object.
  virtual bool LogHasContent();
  virtual void OpenLogInScreen(int mode);
  virtual void PassInputToLog(UINT message, WPARAM wParam, POINT screenPoint);
  // The scroll view of the screen object.
  bool IsScrollViewActive() override;
  bool IsScrollViewFinishing() override;
  virtual void ArmScrollDrag(POINT point);
  virtual void DragScrollView(WPARAM flags, POINT point);
  virtual void FinishScrollView();
  virtual void ResetViewModes();
  // Ends the cel animations and frees their layers (a return to the title).
  virtual void StopAnimations();
  // The movie player: its state (kNoMovie without a player).
  virtual BYTE GetMovieState();
  virtual void StopMovie();
  virtual void PauseMovie(bool pause);
  // The movie graph's events: 1 more may follow, 2 the movie completed.
  virtual int PollMovieEvents();
  // CD audio and the mixer lines.
  virtual bool IsCdPlaying();
  virtual void OnCdPlayEnded();
  virtual void StopCd();
  virtual void PauseCd(bool pause);
  virtual void RaiseMusicMixerLines();
  virtual void RestoreSavedMixerLevels();
  // The interpreter's stopwatch, which stands still while the game is in the background.
  virtual void PauseStopwatch(bool pause);
  // The audio front-end's sound manager, null without one.
  CSoundManager* GetSoundManager() override;
  // The property sheets and the screen-save dialog; the end code of the sheet.
  virtual int RunSaveLoadSheetDialog(bool saving, bool loading);
  virtual void RunSettingsSheetDialog(int page);
  virtual void RunScreenSaveDialog(void* settings, const char* folder, CSurface* layer);
  // The help viewer on the file; false when none started.
  virtual bool OpenHelpViewer(const char* path);

  // Screen slot and modes of the confirmation screen, and the decide sound.
  static constexpr int kConfirmScreen = 3;
  static constexpr BYTE kConfirmQuickSave = 3;
  static constexpr BYTE kConfirmQuickLoad = 4;
  static constexpr const char* kDecideSound = "TITLE01.OGG";
  // The private notifications the window answers (each handler returns 0).
  static constexpr UINT kThreadPriorityNotify = 0x405;
  static constexpr UINT kRefreshNotify = 0x411;
  static constexpr UINT kMusicEndNotify = 0x441;
  static constexpr UINT kCdFadeEndNotify = 0x510;
  static constexpr UINT kSavePictureNotify = 0x592;
  static constexpr UINT kMovieEventNotify = 0x713;
  // The save/load sheet's end code after a game was loaded.
  static constexpr int kSheetLoadedGame = 10;
  static constexpr BYTE kNoMovie = 255;
  static constexpr BYTE kMovieRunning = 1;
  static constexpr BYTE kMoviePaused = 2;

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
  CVKTPropertySheetSystem* openSheet = nullptr;  // the settings sheet while it runs
  BYTE logOpen = 0;
  BYTE logAllowed = 0;
  BYTE windowsStateBeforeLog = 0;
  CMoviePlayer* movie = nullptr;
  CArchiveSet* dataSet = nullptr;
  CArchiveSet* voiceSet = nullptr;
  CArchiveSet* seSet = nullptr;
  CArchiveSet* midiSet = nullptr;
  CArchiveSet* musicSet = nullptr;
  CScenarioInterpreter* interpreter = nullptr;
  CGraphicsArchiveSet* graphicsSet = nullptr;
  CLayerManager* layers = nullptr;
  CAudioSystem* audio = nullptr;
  CCdAudioPlayer* cdPlayer = nullptr;
  CMixerVolume* mixer = nullptr;
  BYTE menuOpen = 0;
  CPopupMenuHolder* popupMenu = nullptr;
  // The popup text windows, built with the window and never shown.
  static constexpr int kMessagePopupCount = 5;
  CPopupChoiceWnd* choicePopup = nullptr;
  CPopupMessageWnd* messagePopups[kMessagePopupCount] = {};
  CPopupLogWnd* logPopup = nullptr;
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
  // Held by the frame update, on whichever thread runs it.
  std::recursive_mutex frameLock;
  BYTE fadeSavedRightClick = 0, fadeCompletionPending = 0;
  int lastMouseX = -1, lastMouseY = -1;
  // The mixer's saved levels of the wave, synthesizer and CD lines while a
  // program of the scenario runs (-1: the line is absent).
  int rememberedMixerLevels[3] = {-1, -1, -1};
  BYTE appActive = 1;
  BYTE activationPending = 1, windowActivated = 0, minimized = 0, sizeSeen = 0, mediaResumed = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void DeletePopups();
  // Around every box, sheet and dialog of the game: the right button and the
  // game's input are off while it is open.
  class ModalFrame {
   public:
    explicit ModalFrame(CGameWnd& wnd);
    ~ModalFrame();
    ModalFrame(const ModalFrame&) = delete;
    ModalFrame& operator=(const ModalFrame&) = delete;

   private:
    CGameWnd& wnd_;
    BYTE savedRightClick_;
  };
  // The frame of the property sheets also ends a skip whose key was released inside.
  class SheetFrame {
   public:
    explicit SheetFrame(CGameWnd& wnd);
    ~SheetFrame();
    SheetFrame(const SheetFrame&) = delete;
    SheetFrame& operator=(const SheetFrame&) = delete;

   private:
    CGameWnd& wnd_;
    ModalFrame frame_;
    bool ctrlHeld_;
    bool shiftHeld_;
  };

  int OnCreate(CREATESTRUCTA* create);
  void OnClose();
  void OnDestroy();
  void OnPaint();

  // Activation and the window's frame (GameWndActivation.cpp, GameWndDisplay.cpp).
  void OnActivateApp(BOOL active);
  // The quit question of the close box; false when it did not open.
  bool OpenQuitConfirmation();
  void OnActivate(UINT state);
  void OnSize(UINT type, int cx, int cy);
  void OnMove();
  void ResumeMediaAfterRestore();
  void ApplyWindowFrame();

  // Input (GameWndInput.cpp).
  bool RouteInput(UINT message, WPARAM wParam, LPARAM lParam);
  bool PassToScreensWhenActive(UINT message, WPARAM wParam, LPARAM lParam);
  void OnLButtonDown(UINT flags, POINT point);
  void OnLButtonUp(UINT flags, POINT point);
  void OnRButtonDown(UINT flags, POINT point);
  void OnRButtonUp(UINT flags, POINT point);
  void OnMouseMove(WPARAM flags);
  void OnMouseWheel(WPARAM wParam, LPARAM lParam);
  void OnKeyDown(UINT vk, LPARAM flags);
  void OnKeyUp(UINT vk, LPARAM flags);
  void OnEnterDown();
  void OnEnterUp();
  void OnQuickSaveKey();
  void OnQuickLoadKey();
  void OnNcMouseButton();
  bool LogTakes(UINT message, WPARAM wParam, POINT clientPoint);
  bool LogKey(UINT vk);
  void OpenLogByKey(UINT vk);
  bool AreMessageWindowsHidden();
  POINT ToScreen(POINT clientPoint) const;
  void RecordKey(int vk, bool down);
  void EndSoundWaitByClick();
  void StopRunningMovie(bool completeInstruction);

  // Commands and notifications (GameWndCommands.cpp).
  bool OnCommand(UINT id);
  bool OnNotification(UINT message, WPARAM wParam, LPARAM lParam);
  bool IsGameOver() const;
  void OnWindowMode();
  void OnLoadOrSave(bool load);
  void OnHelp();
  void OnSkipRead();
  void OnReturnToTitle();
  void OnExit();
  void OnMovieEvent();
  void OnSavePicture(WPARAM settings, LPARAM layer);
  void OnMciNotify(WPARAM flags);
  void OnMusicEnd();
  void RestartAfterSheetLoad();

  // The CD player with the mixer levels, and the audio front-end with its
  // question when sound is missing; false when the player declined to go on.
  void CreateCdPlayerAndMixer();
  bool CreateAudio();
  bool AskToContinueWithoutSound(const char* text, BYTE managerStatus, HRESULT result);
  // The frame update's sound steps: fades, the slots that ended, and the
  // instructions that waited for them.
  void UpdateSounds(DWORD now);
  bool CreateLayerManager();
  bool BuildGraphicsSet();
  int ShowGraphicsArchiveFailure();
  void BuildArchiveSets();
  // The set of the kind this window owns (the graphics set aside).
  CArchiveSet*& ArchiveSetOfKind(BYTE kind);
  bool CreateInterpreter();
  void FinishThreadedFade();
  void ClearButtonState();
};

// The confirmation screen's answers to F3 and F4 (context: the window); both
// return 1 and do nothing without a window.
int QuickSaveConfirmCallback(int answer, void* context);
int QuickLoadConfirmCallback(int answer, void* context);
// The settings block asks for a confirmation before quick save and quick load.
bool QuickKeysConfirm();
// The calling thread's priority: levels 0 to 4 from lowest to highest, any
// other level normal. False when the system refused it.
bool SetUiThreadPriority(WPARAM level);

// The one game window, set by the application's start-up.
extern CGameWnd* g_gameWnd;
