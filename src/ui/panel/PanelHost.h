// What a panel reaches outside itself: the main window (redraws, message
// boxes, button bytes, the right-click flag), the cursor manager's current id,
// the pictures its layer kinds bind, the layer manager's string drawing and
// surface crossfade, the archive sets, the audio front-end with its sound
// manager and the mixer, and the interpreter's save-slot queries. The game
// runs with the main window's host; the defaults here answer for whatever
// does not exist (no picture, no sound), and tests install a host of their own.
#pragma once

#include <memory>

#include "platform/api/WinTypes.h"

class CArchiveFile;
class CArchiveSet;
class CGraphicsArchiveSet;
class CScriptState;
class CSoundManager;
class CSurface;

// The main window's button-down bytes.
struct PanelButtons {
  BYTE left = 0;
  BYTE right = 0;
  BYTE middle = 0;
};

class CPanelHost {
 public:
  virtual ~CPanelHost() = default;

  // Invalidate without erasing and paint at once.
  virtual void RedrawNow(const RECT& rect);
  // The main window's modal message box.
  virtual int ShowMessageBox(const char* text, UINT type);
  virtual PanelButtons ButtonsDown();
  virtual BYTE GetRightClickFlag();
  virtual void SetRightClickFlag(BYTE flag);
  virtual int GetCurrentCursorId();

  // The pictures of the shared layer kinds; null where the owner has none.
  virtual CSurface* GetBackgroundSnapshot();
  virtual CSurface* GetThumbnailStrip();
  // A new capture of the game view, owned by the caller.
  virtual std::unique_ptr<CSurface> CaptureGameView();
  virtual CSurface* GetMessageWindowFrame();
  virtual CSurface* GetLayerSurface(int layer);

  // The layer manager's string drawing (colour 0xRRGGBB) and measuring, and
  // its crossfade of a surface rectangle onto the background snapshot.
  virtual bool DrawString(CSurface* surface, int x, int y, const char* text, int spacing, RECT* out, int size,
                          DWORD colour, BYTE bold);
  virtual int MeasureString(CSurface* surface, const char* text, int size, int spacing, BYTE bold);
  virtual void CrossfadeSurface(CSurface* source, int x, int y, int width, int height, int dstX, int dstY,
                                int durationMs, int noSkip);

  virtual CGraphicsArchiveSet* GetGraphicsArchives();
  virtual CArchiveSet* GetSeArchives();
  virtual CArchiveSet* GetVoiceArchives();

  // Null when the audio front-end or its sound manager is missing.
  virtual CSoundManager* GetSoundManager();
  // The audio front-end's decode of an open archive item into a sound slot.
  virtual bool LoadSoundToSlot(CArchiveFile* item, DWORD size, int slot);
  // The system mixer, when it exists.
  virtual void SetMixerLevel(int line, BYTE level);
  virtual void SetMixerCdMute(BYTE flag);

  virtual CScriptState* GetInterpreter();
};

// Installs a host (null puts the empty one back).
void SetPanelHost(CPanelHost* host);
CPanelHost& PanelHost();
