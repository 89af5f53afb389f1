// The save/load sheet: six load pages and six save pages of ten slots each.
// The runner removes the pages of the mode it does not offer.
#pragma once

#include <array>
#include <memory>

#include "platform/api/PropertySheet.h"
#include "propsheets/PPSaveLoadImg.h"

class CVKTPSData : public CPropertySheet {
 public:
  static constexpr int kPagesPerMode = 6;

  explicit CVKTPSData(void* parent = nullptr);
  ~CVKTPSData() override;

  BOOL OnInitDialog() override;
  // Clears the page's present flag, then removes it from the sheet.
  void RemovePage(CPPSaveLoadImg* page);

  std::array<BYTE, kPagesPerMode> loadPresent{};
  std::array<BYTE, kPagesPerMode> savePresent{};
  std::array<std::unique_ptr<CPPSaveLoadImg>, kPagesPerMode> loadPages;
  std::array<std::unique_ptr<CPPSaveLoadImg>, kPagesPerMode> savePages;

 private:
  // The newest saved slot, or on a save page the first empty one; -1 for none.
  int ChooseTargetSlot() const;
};
