// A radio button or a check box of a script option page: a plain record
// bound to one scenario variable. The radio buttons of a group share one
// variable, whose value is the index of the selected radio.
#pragma once

#include <cstddef>

#include "platform/api/WinTypes.h"

struct COptionItemDef {
  static constexpr BYTE kRadio = 0;
  static constexpr BYTE kCheckBox = 1;
  static constexpr std::size_t kLabelSize = 33;

  void InitRadio(const char* text, WORD slot, WORD boundVariable) { Init(kRadio, text, slot, boundVariable); }
  void InitCheckBox(const char* text, WORD slot, WORD boundVariable) { Init(kCheckBox, text, slot, boundVariable); }

  BYTE type = kRadio;
  char label[kLabelSize] = {};
  WORD index = 0;     // the item's own slot in its group; a selected radio writes it
  DWORD enabled = 0;  // a disabled item is shown greyed
  WORD variable = 0;

 private:
  void Init(BYTE kind, const char* text, WORD slot, WORD boundVariable);
};

// Copies at most size - 1 bytes of `text` into a zeroed field.
void CopyOptionText(char* field, std::size_t size, const char* text);
