// What the interpreter asks of the main window and the application: message
// boxes, the state of the screens and the log, and the few sound and cursor
// calls its own accessors make. The main window implements it;
// tests drive the interpreter through a fake.
#pragma once

#include <memory>

#include "interpreter/ConfirmCallback.h"
#include "interpreter/ScenarioSource.h"
#include "platform/api/WinTypes.h"

class CArchiveSet;
class CAudioSystem;
class CCdAudioPlayer;
class CMessageWindowSet;
class CLayerManager;
class CMixerVolume;
class CSoundManager;
class CClickRegions;
class CCursorManager;
class CMoviePlayer;
class CPopupChoiceWnd;
class CPopupMessageWnd;
struct ScreenShotSettings;

// The resource kinds whose archive set a scenario can replace; every kind
// from 6 up is the data set.
enum ArchiveKind : BYTE {
  kScenarioArchive = 0,
  kGraphicsArchive = 1,
  kSeArchive = 2,
  kMidiArchive = 3,
  kVoiceArchive = 4,
  kMusicArchive = 5,
  kDataArchive = 6,
};

class CScenarioHost {
 public:
  virtual ~CScenarioHost() = default;

  // The main window's message box (its caption, its modal frame).
  virtual int ShowMessageBox(const char* text, UINT type) = 0;
  virtual bool IsSystemScreenOpen() = 0;
  virtual bool IsMessageLogOpen() = 0;
  // The message windows the message-window opcodes drive; null while there are none.
  virtual CMessageWindowSet* GetMessageWindows() { return nullptr; }
  // The popup text windows the popup opcodes configure: the choice popup and
  // message popups 0 to 4; null while there are none.
  virtual CPopupChoiceWnd* GetChoicePopup() { return nullptr; }
  virtual CPopupMessageWnd* GetMessagePopup(int /*n*/) { return nullptr; }
  // The screen object the graphics opcodes draw through; null while there is none.
  virtual CLayerManager* GetLayerManager() { return nullptr; }
  // The main window's switches: the right button acting on the game, and
  // quick save (with 1, quick load too).
  virtual void SetRightClickSwitch(bool /*on*/) {}
  virtual void SetQuickKeySwitch(BYTE /*value*/) {}
  // The system-screen manager learns that a game was loaded.
  virtual void NotifyGameLoaded() = 0;
  // Stops the typing of every message window (a new scenario was loaded).
  virtual void StopMessageTyping() = 0;
  // The application's switch that lets a click end skipping.
  virtual bool ClickEndsSkip() = 0;
  virtual void StopSoundSlot(int slot, bool release) = 0;
  virtual void ClearCursorOverride() = 0;
  // The cursor shown in place of every other until the override is cleared.
  virtual void SetCursorOverride(int /*id*/) {}
  // Ends the message of every message window and every choice (after a load).
  virtual void EndMessagesAndChoices() {}

  // What the system-option opcodes set and ask of the main window and its
  // subsystems; until a subsystem exists, it reports that it is not there.
  // Sound is available when the audio front-end owns a sound manager.
  virtual bool IsSoundAvailable() { return false; }
  // The sound objects the sound opcodes drive, and the archive sets of sound
  // effects, voices and music they load from; null where there is none.
  virtual CAudioSystem* GetAudio() { return nullptr; }
  virtual CSoundManager* GetSoundManager() { return nullptr; }
  virtual CCdAudioPlayer* GetCdPlayer() { return nullptr; }
  virtual CMixerVolume* GetMixer() { return nullptr; }
  virtual CArchiveSet* GetSeSet() { return nullptr; }
  virtual CArchiveSet* GetVoiceSet() { return nullptr; }
  virtual CArchiveSet* GetMusicSet() { return nullptr; }
  // All message windows hidden (false) or shown with their slide; then the
  // main window is activated.
  virtual void ShowMessageWindows(bool /*show*/) {}
  // 0 no window shown, 1 a window shown and visible, 2 shown but put away.
  virtual int GetMessageWindowState() { return 0; }
  virtual void SetBacklogAllowed(bool /*allowed*/) {}
  virtual bool IsBacklogAllowed() { return false; }
  virtual bool IsScrollViewActive() { return false; }
  // A click has told the running scroll view to finish.
  virtual bool IsScrollViewFinishing() { return false; }
  // The threaded fade (FADE2): the main window keeps rightClickOn and clears
  // it, and leaves the completion to its frame update; the running flag is set
  // before the fade's thread starts and cleared by the thread at its end.
  virtual void HoldForThreadedFade() {}
  virtual void SetThreadedFadeRunning(bool /*running*/) {}
  virtual bool IsQuitConfirmed() { return false; }
  // The whole screen redrawn at once.
  virtual void RedrawScreen() {}
  // The frame update, as the music transitions' worker runs it.
  virtual void RunFrameUpdate(DWORD /*now*/) {}
  // Characters shown so far in the message windows, and a new count to show.
  virtual DWORD GetShownCharacterCount() { return 0; }
  virtual void SetShownCharacterCount(DWORD /*count*/) {}

  // What the click waits and the input opcodes read and set on the main
  // window; until a part exists it reports that it is not there.
  // The main window's leftDown and enterDown bytes, as its handlers set them.
  virtual bool IsLeftDown() { return false; }
  virtual bool IsEnterDown() { return false; }
  virtual void ClearLeftAndEnterDown() {}
  // Joystick 0 as the system screens read it: button 1 is bit 4.
  virtual WORD ReadJoystick() { return 0; }
  virtual bool IsSoundSlotPlaying(int /*slot*/) { return false; }
  // A click wait ended: rightClickOn and quickSaveEnabled go off.
  virtual void DisableRightClickAndQuickSave() {}
  virtual CCursorManager* GetCursorManager() { return nullptr; }
  // The main window's movie player; null while there is none.
  virtual CMoviePlayer* GetMoviePlayer() { return nullptr; }
  virtual CClickRegions* GetClickRegions() { return nullptr; }
  // Keeps the cursor inside a client rectangle, kept by the main window for
  // later mode switches; null frees it.
  virtual void SetCursorClip(const RECT* /*clientRect*/) {}
  virtual HWND GetMainWindowHandle() { return nullptr; }
  // Opens the confirmation screen in the mode; false when it is open already
  // or cannot open, so no answer will come.
  virtual bool OpenConfirmation(BYTE /*mode*/, const char* /*text*/, ConfirmCallback /*callback*/,
                                void* /*context*/) {
    return false;
  }

  // The system screens the script opens, and the mode and strings it gives
  // them; the results are not looked at.
  virtual bool OpenSave() { return false; }
  virtual bool OpenLoad() { return false; }
  virtual bool OpenOptions() { return false; }
  // The title screen writes the player's choice into the variable.
  virtual bool OpenTitle(int /*variable*/) { return false; }
  virtual void SetScreenMode(int /*slot*/, int /*mode*/) {}
  virtual void SetScreenString(int /*slot*/, int /*stringSlot*/, const char* /*text*/) {}
  // A new archive set of the kind (not the scenario kind) from its folder
  // and the base name in place of the main window's; the number of archives
  // it found, 0 also when it could not be made.
  virtual int ReplaceArchiveSet(BYTE /*kind*/, const char* /*base*/) { return 0; }
  // The game streams its music from an archive (rather than from CD).
  virtual bool UsesMusicArchive() { return true; }
  // A scenario set of the base name from the data folder; null when none can be made.
  virtual std::unique_ptr<CScenarioSource> BuildScenarioSource(const char* /*base*/) { return nullptr; }
  // Posts the screen-save request with the record, which stays valid, and the layer.
  virtual void PostScreenShotRequest(const ScreenShotSettings* /*settings*/, LONG /*layer*/) {}

  // Around a program the scenario starts and waits for.
  virtual void SetModalOpen(bool /*open*/) {}
  // The mixer's saved levels of the wave, synthesizer and CD lines, kept over
  // the run and written back afterwards.
  virtual void RememberMixerLevels() {}
  virtual void RestoreMixerLevels() {}
  // The sound manager shut down and started again at the quality in use,
  // with the sounds it held reloaded.
  virtual void RestartSound() {}
  // 1 full screen, 0 the window; force 1 switches even to the mode in use.
  virtual void SwitchWindowMode(int /*fullScreen*/, int /*force*/) {}
};
