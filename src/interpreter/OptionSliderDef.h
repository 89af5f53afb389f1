// A slider of a script option page: a plain record that begins like a radio
// button or check box (type, label, index, enabled). Its label may be a check
// box that switches the slider on and off.
#pragma once

#include "interpreter/OptionItemDef.h"

struct COptionSliderDef {
  static constexpr BYTE kSlider = 2;
  static constexpr std::size_t kTextSize = COptionItemDef::kLabelSize;

  COptionSliderDef(const char* labelText, const char* minText, const char* maxText, WORD slot, SHORT stepCount,
                   SHORT minimumValue, SHORT maximumValue, SHORT pageStep, SHORT defaultSetting, WORD checkVar,
                   WORD valueVar, bool withCheckBox);

  BYTE type = kSlider;
  char label[kTextSize] = {};
  WORD index = 0;
  DWORD enabled = 1;
  char minCaption[kTextSize] = {};  // above the left half of the bar
  char maxCaption[kTextSize] = {};  // right-aligned above the right half
  SHORT steps = 0;                  // positions 0 to steps
  SHORT minimum = 0;                // the value at position 0
  SHORT maximum = 0;                // the value at position steps
  SHORT pageSize = 0;               // in value units
  SHORT defaultValue = 0;           // what `variable` receives when the slider is defined
  WORD checkVariable = 0;
  WORD variable = 0;
  DWORD hasCheckBox = 0;
};
