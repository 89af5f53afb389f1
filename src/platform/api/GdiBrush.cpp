/*
 * Allocates solid brushes that keep the low 24 colour bits; DeleteObject frees them.
 */
#include "platform/api/GdiBrush.h"

HBRUSH CreateSolidBrush(COLORREF color) { return new CGdiBrush(color & 0x00FFFFFF); }
