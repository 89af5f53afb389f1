/*
 * Turns small dialog and string indexes into the resource ids of the chosen language, and resource
 * ids back into text. SetLanguageResourceIds fills one flat array, dialogs in slots 0 to 19 and
 * strings from slot 20 on. Until it has run, the lookups give 0, which lies in no string set and
 * so loads as an empty string.
 */
#include "data/ResourceIds.h"

#include <algorithm>

#include "data/LanguageTable.h"
#include "platform/api/CodePage.h"

DWORD g_resourceIds[kResourceIdCount] = {};

namespace {

const DWORD kDialogIds[kLanguageCount][kDialogIdCount] = {
    {189, 192, 190, 108, 191, 191, 181, 180, 195, 183, 185, 182, 193, 199, 149, 150, 151, 152, 153, 135},
    {200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219},
    {220, 221, 222, 223, 224, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241},
    {242, 243, 244, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255, 257, 258, 259, 260, 261, 256},
};

// The first string id of each language's resource set; the set holds 31.
const DWORD kStringBase[kLanguageCount] = {30016, 30048, 30080, 30112};

struct SetString {
  int entry;
  const char* utf8;
};

// Every resource set carries these texts in English.
const SetString kSetStrings[] = {
    {kStringConnectedFileUnusable, "Can\u2019t use the connected file %s."},
    {kStringFailToOpen, "Fail to open %s"},
    {kStringMessageSkip, "Message Skip(&M)"},
};

}  // namespace

void SetLanguageResourceIds(int language) {
  if (language < 0 || language >= kLanguageCount) return;
  std::copy(std::begin(kDialogIds[language]), std::end(kDialogIds[language]), g_resourceIds);
  // String ids run on without gaps inside a set, so the base is enough: for English, entry 2 goes
  // into slot 22 as 30048 + 2 = 30050.
  for (int i = 0; i < kStringIdCount; ++i) g_resourceIds[kDialogIdCount + i] = kStringBase[language] + i;
}

DWORD DialogResourceId(int dialog) {
  return dialog >= 0 && dialog < kDialogIdCount ? g_resourceIds[dialog] : 0;
}

DWORD StringResourceId(int string) {
  return string >= 0 && string < kStringIdCount ? g_resourceIds[kDialogIdCount + string] : 0;
}

std::string LoadResourceString(DWORD id) {
  static const UINT kSetCodePages[kLanguageCount] = {CP_JAPANESE, CP_WESTERN, CP_KOREAN, CP_CHINESE_TRADITIONAL};
  // The set follows from the id alone, not from g_language: 30050 is past set 0, which ends at
  // 30046, and is entry 2 of set 1, so its text is converted to the Western code page.
  for (int set = 0; set < kLanguageCount; ++set) {
    if (id < kStringBase[set] || id >= kStringBase[set] + kStringIdCount) continue;
    const int entry = static_cast<int>(id - kStringBase[set]);
    for (const SetString& s : kSetStrings)
      if (s.entry == entry) return ConvertFromUtf8(kSetCodePages[set], s.utf8);
  }
  // Reached by an id between or outside the sets, such as 30047, and by an entry without a text in
  // kSetStrings.
  return {};
}

std::string LoadTableString(int string) { return LoadResourceString(StringResourceId(string)); }
