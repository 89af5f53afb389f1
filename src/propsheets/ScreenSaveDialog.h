// The screen save dialog: three destinations (the wallpaper, the game's
// capture folder, a folder the player picks), a proposed numbered name,
// the question before an overwrite, the mark in a lower corner, the 24-bit
// BMP file and, for the wallpaper, the desktop settings in our value store.
#pragma once

#include <memory>
#include <string>

#include "graphics/Surface.h"
#include "interpreter/ScreenShotSettings.h"
#include "platform/api/Dialog.h"

class CGraphicsArchiveSet;

class CScreenSaveDialog : public CDialog {
 public:
  static constexpr int kReference = 4, kNameBox = 1068, kLowerLeft = 1069, kLowerRight = 1070, kWallpaper = 1071,
                       kGameFolder = 1072, kChooseFolder = 1073;

  CScreenSaveDialog(void* parent, const char* gameFolder, const CSurface* surface, const ScreenShotSettings& settings,
                    CGraphicsArchiveSet* imageSet);

  BOOL OnInitDialog() override;
  void OnOK() override;
  bool OnControlNotify(WORD id, WORD code) override;
  void OnSaveAsWallpaper();
  void OnSaveInGameFolder();
  void OnChooseFolder();
  void OnReference();
  void OnNameKillFocus();

  // The file for the surface; false when it could not be made.
  static bool WriteBmp(const std::string& path, const CSurface* surface);

  std::unique_ptr<CSurface> capture;
  CGraphicsArchiveSet* imageSet;
  ScreenShotSettings settings;
  std::string gameFolder;
  std::string chosenPath;

 private:
  void ProposeName(const std::string& folder, bool editable);
  std::string NameBoxText() const;
  bool ConfirmOverwrite(const std::string& path);
};

// The wallpaper style by the keys held (C or N, T, S), then the wallpaper;
// returns whether the request was taken.
bool SetDesktopWallpaper(const std::string& path);
