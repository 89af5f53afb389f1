// The holders of a script option page's controls: one per item (a radio
// button or check box, or a slider with its captions and its label or check
// box) and one per group (its frame and its items).
#pragma once

#include <array>
#include <memory>

#include "platform/api/PropertySheet.h"

// A button of an option page: any click marks the page modified.
class COptionButton : public CButton {
 public:
  explicit COptionButton(CPropertyPage* page) : ownerPage(page) {}
  bool OnReflectedCommand(WORD code) override;

  CPropertyPage* ownerPage;
};

class COptionItemCtrl {
 public:
  static constexpr signed char kRadio = 0, kCheckBox = 1, kSlider = 2;

  COptionItemCtrl() = default;
  virtual ~COptionItemCtrl() = default;
  COptionItemCtrl(const COptionItemCtrl&) = delete;
  COptionItemCtrl& operator=(const COptionItemCtrl&) = delete;

  // Radio buttons and check boxes get a button of the page.
  void Create(signed char kind, WORD boundVariable, CPropertyPage* page);
  void DestroyControl() { control.reset(); }
  CButton* Button() const { return type == kSlider ? nullptr : static_cast<CButton*>(control.get()); }

  signed char type = -1;
  std::unique_ptr<CDialogItem> control;
  WORD variable = 255;
};

class COptionSliderCtrl : public COptionItemCtrl {
 public:
  explicit COptionSliderCtrl(WORD boundVariable);
  CSliderCtrl* Slider() const { return static_cast<CSliderCtrl*>(control.get()); }

  std::unique_ptr<CStatic> labelStatic;
  std::unique_ptr<CStatic> maxCaptionStatic;
  std::unique_ptr<CStatic> minCaptionStatic;
  std::unique_ptr<COptionButton> checkBox;
  WORD checkVariable = 0;
};

class COptionGroupCtrl {
 public:
  static constexpr int kItems = 24;
  std::unique_ptr<CButton> frame = std::make_unique<CButton>();
  std::array<std::unique_ptr<COptionItemCtrl>, kItems> items;
};

// A slider's check box and the slider it switches.
struct OptionPageLink {
  WORD controlId = 0;  // 0: a free record
  WORD group = 0;
  WORD item = 0;
};
