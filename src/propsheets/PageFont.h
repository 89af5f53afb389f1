// The font of the property pages and dialogs: 14 pixels high, the language's
// normal weight, fixed pitch, the current font record's dialog face and
// character set.
#pragma once

#include "platform/api/GdiFont.h"

// Null without a font record of the current language; the caller deletes it.
HFONT CreatePageFont();
