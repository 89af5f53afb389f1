/*
 * Writes a save time as English text and draws one measured line of text, centred or in the bottom
 * right corner.
 */
#include "propsheets/SaveTimeText.h"

#include <cstdio>
#include <cstring>

#include "platform/api/TextOutput.h"

std::string FormatSaveTime(const SYSTEMTIME& time) {
  static const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  // An all-zero time has month 0, which would index before the table; out-of-range days and months
  // print as nothing.
  const char* day = time.wDayOfWeek < 7 ? kDays[time.wDayOfWeek] : "";
  const char* month = time.wMonth >= 1 && time.wMonth <= 12 ? kMonths[time.wMonth - 1] : "";
  // Hours 0 and 12 both print as 12: 00:05 reads 12:05 AM and 13:05 reads 1:05 PM.
  const int hour12 = time.wHour % 12 == 0 ? 12 : time.wHour % 12;
  char text[96];
  std::snprintf(text, sizeof text, "%s, %s %u, %u %d:%02u %s ", day, month, time.wDay, time.wYear, hour12,
                time.wMinute, time.wHour < 12 ? "AM" : "PM");
  return text;
}

void DrawSingleLine(HDC dc, const RECT& rect, const char* text, TextPlacement placement) {
  if (!dc || !text) return;
  const int length = static_cast<int>(std::strlen(text));
  SIZE size;
  if (!GetTextExtentPoint32A(dc, text, length, &size)) return;
  // A text 60 wide in a rectangle 100 wide starts 20 from the left.
  int x = rect.left + (rect.right - rect.left - size.cx) / 2;
  int y = rect.top + (rect.bottom - rect.top - size.cy) / 2;
  if (placement == TextPlacement::BottomRight) {
    x = rect.right - size.cx;
    y = rect.bottom - size.cy;
  }
  TextOutA(dc, x, y, text, length);
}
