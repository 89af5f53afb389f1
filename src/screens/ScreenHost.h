// What the system screens reach on the main window beyond what every panel
// reaches (CPanelHost): the screen manager itself, the cursor position, the
// window's own message queue, the message windows and their log, the quick
// keys, the thumbnail strip's filling, the display mode, the return to the
// title and the layer manager's picture sequence. The game runs with the main
// window's host; the defaults answer as if the main window had none of these,
// and tests install a host of their own.
#pragma once

#include "platform/api/WinTypes.h"

class CSurface;
class CSystemScreenManager;

class CScreenHost {
 public:
  virtual ~CScreenHost() = default;

  virtual CSystemScreenManager* GetScreenManager();
  // The cursor in client coordinates of the main window.
  virtual POINT GetCursorClientPosition();
  // Posted to the main window's own queue.
  virtual void PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam);
  // The main window's acknowledgement of a click (ends voice and sound waits).
  virtual void AcknowledgeClick();
  // The interpreter forgets the clicks and Enter presses it has not read yet.
  virtual void FlushClickInput();
  virtual void ActivateMessageWindows(const POINT& cursor);
  // The default cursor by cursor id.
  virtual void SetCursorShape(int id);

  // The strip of the save slots' thumbnails, filled from the save records.
  virtual bool LoadAllThumbnails();
  virtual bool RefreshThumbnail(int slot);

  // The main window's quick-key bytes, which also let the menu save and load.
  virtual bool IsQuickSaveEnabled();
  virtual bool IsQuickLoadEnabled();
  virtual void DisableQuickKeys();

  virtual bool LogHasContent();
  virtual void OpenLog(int mode);
  virtual void ReturnToTitle();
  virtual void SwitchWindowMode(int fullScreen, int force);
  // The typing speed of a message window, in milliseconds a character.
  virtual void SetTextSpeed(int window, int milliseconds);
  // Crossfades the background snapshot through full-screen pictures; false
  // when there is nothing to fade with.
  virtual bool CrossfadeSequence(CSurface** pictures, int* durationsMs, int count);
};

// Installs a host (null puts the empty one back).
void SetScreenHost(CScreenHost* host);
CScreenHost& ScreenHost();
