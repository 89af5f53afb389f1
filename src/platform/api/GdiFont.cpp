/*
 * Allocates a logical font around a copy of the request; null gives null.
 */
#include "platform/api/GdiFont.h"

HFONT CreateFontIndirectA(const LOGFONTA* request) { return request ? new CGdiFont(*request) : nullptr; }
