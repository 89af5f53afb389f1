/*
 * Creates the control that fits an item's kind, a button that knows its page or a slider, and
 * turns a button's click into the page's modified mark.
 */
#include "propsheets/OptionControls.h"

bool COptionButton::OnReflectedCommand(WORD code) {
  if (code != BN_CLICKED || !ownerPage) return false;
  ownerPage->SetModified(TRUE);
  return true;
}

void COptionItemCtrl::Create(signed char kind, WORD boundVariable, CPropertyPage* page) {
  type = kind;
  variable = boundVariable;
  if (kind == kRadio || kind == kCheckBox) control = std::make_unique<COptionButton>(page);
}

COptionSliderCtrl::COptionSliderCtrl(WORD boundVariable) {
  type = kSlider;
  variable = boundVariable;
  control = std::make_unique<CSliderCtrl>();
}
