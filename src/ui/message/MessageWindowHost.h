// What the message windows reach outside themselves beyond the panel host:
// the game time and the screens, the cursor position and the cursor manager,
// the voice and the waited sounds, the cel animations, the mouse capture and
// the main window's click bookkeeping, the displayed layer, and the
// application's switches. The game runs with the main window's host; the
// defaults answer for whatever does not exist, and tests install their own.
// Redraws, pictures and the interpreter come through the panel host.
#pragma once

#include "platform/api/WinTypes.h"

class CSurface;

// The application switches the windows read.
struct MessageSwitches {
  int textSpeed = 0;           // the text speed byte (milliseconds per glyph x 4)
  bool logEnabled = false;     // typed text feeds the message log
  bool messageToSaveTitle = false;
  bool faceVariantB = false;   // faces "FW%03dB" instead of "FW%03d"
  bool clickEndsSkip = false;  // a press on no button ends skipping
  int messageMode = 0;         // 2: text only, no voices
};

class CMessageWindowHost {
 public:
  virtual ~CMessageWindowHost() = default;

  // Milliseconds of idle time while the application is active.
  virtual DWORD GameTime();
  virtual bool IsAnyScreenActive();
  // The cursor in the game's 800 x 600 client coordinates.
  virtual POINT CursorPosition();
  // A point in desktop coordinates moved into the client area and back.
  virtual POINT ScreenToClientPoint(POINT screen);
  virtual POINT ClientToScreenPoint(POINT client);
  virtual MessageSwitches Switches();
  // The layer on screen, under the log's face area.
  virtual CSurface* DisplayedLayer();

  // The cursor manager.
  virtual void SetOverrideCursor(int id);
  virtual void ClearOverrideCursor();
  virtual void RestoreCursor();
  virtual void ForceCursor(int id);
  virtual bool HasCursor(int id);
  virtual int CurrentCursorId();

  // The voice of the message and the sounds an instruction waits for.
  virtual bool IsVoicePlaying();
  virtual bool IsWaitedSoundPlaying();
  virtual void StopVoice();
  virtual void LoadVoice(const char* name);
  virtual void PlayLoadedVoice();

  // The cel animations of the message codes 11, 12 and 16.
  virtual void PlayCelRange(int first, int last);
  virtual void StopCelRange(int first, int last);
  virtual void ResumeCelRange(int first, int last);

  // The main window.
  virtual void CaptureMouse();
  virtual void ReleaseMouse();
  virtual bool HasMouseCapture();
  virtual void SetMenuOpen(bool open);
  virtual void AcknowledgeClick();
  // 1 the message windows are shown, 2 put away by the player, 0 none shown.
  virtual int GetMessageWindowsState();
  // The current left-button message was made up from Enter.
  virtual bool IsClickFromEnter();
  virtual void OpenMenu();
  virtual void SendCommand(UINT id);
  // The log was left: the main window puts the windows away again if needed.
  virtual void NotifyLogClosed();
};

// Installs a host (null puts the empty one back).
void SetMessageWindowHost(CMessageWindowHost* host);
CMessageWindowHost& MessageHost();
