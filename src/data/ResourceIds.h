// The resource-id table: per language the dialog-template ids and the
// string-table ids of that language's resource set, filled at start-up.
#pragma once

#include <string>

#include "platform/api/WinTypes.h"

constexpr int kDialogIdCount = 20;
constexpr int kStringIdCount = 31;
constexpr int kResourceIdCount = kDialogIdCount + kStringIdCount;

// Dialog entries that the program reads.
constexpr int kDialogScreenSave = 0;
constexpr int kDialogSettingsPage = 5;
constexpr int kDialogSaveLoadPageDefault = 9;
constexpr int kDialogSaveLoadPage = 10;
constexpr int kDialogOptionPage0 = 14;  // to 18 for option pages 0 to 4
constexpr int kDialogFolderPicker = 19;

// String entries that the program reads.
constexpr int kStringConnectedFileUnusable = 1;  // "Can’t use the connected file %s."
constexpr int kStringFailToOpen = 2;             // "Fail to open %s"
constexpr int kStringMessageSkip = 24;           // "Message Skip(&M)"

extern DWORD g_resourceIds[kResourceIdCount];

// Fills the table for a language; one outside 0 to 3 leaves it as it was.
void SetLanguageResourceIds(int language);

DWORD DialogResourceId(int dialog);
DWORD StringResourceId(int string);

// The text of a string resource in its resource set's code page, empty when
// the set has no such string.
std::string LoadResourceString(DWORD id);
// The text of entry `string` of the table for the current language.
std::string LoadTableString(int string);
