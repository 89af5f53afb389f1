// One page of the save/load sheet: ten of the 60 save slots as radio
// buttons, the chosen slot's thumbnail with its save time and its save-info
// text. OK on a save page writes the chosen slot's record and leaves the
// sheet open; OK on a load page reads it and ends the sheet with code 10.
#pragma once

#include <array>
#include <vector>

#include "platform/api/GdiFont.h"
#include "platform/api/LocalTime.h"
#include "platform/api/PropertySheet.h"
#include "save/SaveRecord.h"
#include "save/SystemSaveFile.h"

class CPPSaveLoadImg : public CPropertyPage {
 public:
  static constexpr BYTE kLoadPage = 1;
  static constexpr BYTE kSavePage = 2;
  static constexpr int kSlotsPerPage = 10;
  static constexpr int kLoadedGame = 10;
  static constexpr int kFirstRadio = 1010, kFirstFrame = 1021, kThumbnailButton = 1031, kInfoLine = 1032,
                       kThumbnailFrame = 1067;

  explicit CPPSaveLoadImg(UINT templateId = 0);
  ~CPPSaveLoadImg() override;

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* draw) override;
  bool OnControlNotify(WORD id, WORD code) override;

  void ReadSlotDirectory();
  void SelectSlot(int k);
  void ChooseSlot(int k, bool modified);
  void ShowSlotInfo(int k);
  bool LoadThumbnail(int k);
  void EnableSlot(int i, bool enable);
  bool PrepareThumbnail();

  HFONT font = nullptr;
  CStatic thumbnailFrame;
  CButton thumbnailButton;
  std::array<CStatic, kSlotsPerPage> slotFrames;
  std::array<CButton, kSlotsPerPage> slotRadios;
  CStatic infoLine;
  int selected = -1;
  BYTE mode = 0;
  DWORD pageIndex = 0;
  std::array<DWORD, CSystemSaveFile::kEntryCount> offsets{};
  std::array<SYSTEMTIME, CSystemSaveFile::kEntryCount> times{};
  std::array<SaveInfoText, CSystemSaveFile::kEntryCount> infos{};
  // The chosen slot's thumbnail: a 40-byte bitmap header and 27,060 bytes of pixels, or empty.
  std::vector<BYTE> thumbnail;

 private:
  int SlotOf(int k) const { return static_cast<int>(pageIndex) * kSlotsPerPage + k; }
  bool IsActivePage() const;
  void FitThumbnailButton();
  void Save(int slot);
  void Load(int slot);
  void RefreshAfterSave();
};
