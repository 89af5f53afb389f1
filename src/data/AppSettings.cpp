#include "data/AppSettings.h"

#include "platform/api/Path.h"

AppSettings* g_appSettings = nullptr;

const FontRecord* GetCurrentFontRecord() {
  if (g_appSettings == nullptr || g_language < 0 || g_language >= kLanguageCount) return nullptr;
  return &g_appSettings->fontRecords[g_language];
}

bool AppSettings::ArchiveExists(const std::string& base) const {
  // The same names the archive set is built from: the base, and the base
  // with the language's suffix.
  return !FindMatchingEntries(dataDir + base).empty() ||
         !FindMatchingEntries(dataDir + base + LanguageSuffix(g_language)).empty();
}

bool AppSettings::HasVoiceArchive() const { return ArchiveExists(voiceBase); }

bool AppSettings::HasMusicArchive() {
  if (!musicArchiveKnown) {
    musicArchivePresent = ArchiveExists(musicBase);
    musicArchiveKnown = 1;
  }
  return musicArchivePresent != 0;
}
