// The save time under a thumbnail, as the desktop's long date and short time
// write it (the English forms), and one line of text placed in a rectangle.
#pragma once

#include <string>

#include "platform/api/DeviceContext.h"
#include "platform/api/LocalTime.h"

// "Saturday, December 19, 2026 7:54 AM " (the date, a space, the time, a space).
std::string FormatSaveTime(const SYSTEMTIME& time);

enum class TextPlacement { Centre, BottomRight };
void DrawSingleLine(HDC dc, const RECT& rect, const char* text, TextPlacement placement);
