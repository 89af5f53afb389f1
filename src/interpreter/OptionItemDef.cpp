/*
 * Fills button records and the fixed text fields of the option definitions.
 */
#include "interpreter/OptionItemDef.h"

#include <cstring>

void CopyOptionText(char* field, std::size_t size, const char* text) {
  std::memset(field, 0, size);
  // The length stops at size - 1, so the zero in the last byte survives; size must be at least 1.
  if (text) std::memcpy(field, text, strnlen(text, size - 1));
}

void COptionItemDef::Init(BYTE kind, const char* text, WORD slot, WORD boundVariable) {
  type = kind;
  CopyOptionText(label, sizeof label, text);
  index = slot;
  enabled = 1;
  variable = boundVariable;
}
