/*
 * Destroys drawing objects through their virtual destructor; null yields FALSE.
 */
#include "platform/api/GdiObject.h"

BOOL DeleteObject(HGDIOBJ object) {
  if (object == nullptr) return FALSE;
  delete object;
  return TRUE;
}
