/*
 * Builds a complete slider record from its operands; type and enabled keep their defaults, so a
 * new slider starts enabled.
 */
#include "interpreter/OptionSliderDef.h"

COptionSliderDef::COptionSliderDef(const char* labelText, const char* minText, const char* maxText, WORD slot,
                                   SHORT stepCount, SHORT minimumValue, SHORT maximumValue, SHORT pageStep,
                                   SHORT defaultSetting, WORD checkVar, WORD valueVar, bool withCheckBox)
    : index(slot),
      steps(stepCount),
      minimum(minimumValue),
      maximum(maximumValue),
      pageSize(pageStep),
      defaultValue(defaultSetting),
      checkVariable(checkVar),
      variable(valueVar),
      hasCheckBox(withCheckBox ? 1 : 0) {
  // Each text is copied into the record and cut at 32 characters, so the caller's buffers may go
  // afterwards.
  CopyOptionText(label, sizeof label, labelText);
  CopyOptionText(minCaption, sizeof minCaption, minText);
  CopyOptionText(maxCaption, sizeof maxCaption, maxText);
}
