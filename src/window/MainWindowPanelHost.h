// The panel host that the game runs with: the main window and what it owns,
// as far as each exists. Until the main window has been created every call
// answers as the empty host does.
#pragma once

#include "ui/panel/PanelHost.h"

class CMainWindowPanelHost : public CPanelHost {
 public:
  void RedrawNow(const RECT& rect) override;
  int ShowMessageBox(const char* text, UINT type) override;
  PanelButtons ButtonsDown() override;
  BYTE GetRightClickFlag() override;
  void SetRightClickFlag(BYTE flag) override;
  // The id of the cursor shown last; one without a slot when none was shown.
  int GetCurrentCursorId() override;
  // The system-screen manager's background snapshot and thumbnail strip.
  CSurface* GetBackgroundSnapshot() override;
  // The layer manager's crossfade onto the background snapshot.
  void CrossfadeSurface(CSurface* source, int x, int y, int width, int height, int dstX, int dstY, int durationMs,
                        int noSkip) override;
  CSurface* GetThumbnailStrip() override;
  // The layer manager's capture of the game view with the message windows.
  std::unique_ptr<CSurface> CaptureGameView() override;
  // The layer manager's string drawing and measuring.
  bool DrawString(CSurface* surface, int x, int y, const char* text, int spacing, RECT* out, int size, DWORD colour,
                  BYTE bold) override;
  int MeasureString(CSurface* surface, const char* text, int size, int spacing, BYTE bold) override;
  // The layer manager's layers and message window 0's frame.
  CSurface* GetLayerSurface(int layer) override;
  CSurface* GetMessageWindowFrame() override;
  CGraphicsArchiveSet* GetGraphicsArchives() override;
  CArchiveSet* GetSeArchives() override;
  CArchiveSet* GetVoiceArchives() override;
  CScriptState* GetInterpreter() override;
  // The audio front-end's sound manager and its decoding into a slot.
  CSoundManager* GetSoundManager() override;
  bool LoadSoundToSlot(CArchiveFile* item, DWORD size, int slot) override;
};
