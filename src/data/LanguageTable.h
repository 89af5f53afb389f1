// The language of the game (0 Japanese, 1 English, 2 Korean, 3 Traditional
// Chinese), chosen once at start-up, and the table of what depends on it: the
// text code page, font weights and spacing, and the texts of the program's own
// boxes and labels. Languages 1 to 3 share the English texts; the Japanese ones
// are code page 932 bytes.
#pragma once

#include "platform/api/WinTypes.h"

constexpr int kLanguageJapanese = 0;
constexpr int kLanguageEnglish = 1;
constexpr int kLanguageKorean = 2;
constexpr int kLanguageChinese = 3;
constexpr int kLanguageCount = 4;

extern int g_language;

// The texts of the program's own boxes and labels, by role.
struct LanguageTexts {
  const char* animationOpenedTwice = nullptr;
  const char* fillSpace = nullptr;
  const char* fillZero = nullptr;
  const char* warningCaption = nullptr;
  const char* colourDepthTooLow = nullptr;
  const char* propertySheetCaption = nullptr;
  const char* saveSlotLabel = nullptr;
  const char* saveFailed = nullptr;
  const char* loadFailed = nullptr;
  const char* emptySaveSlot = nullptr;
  const char* saveLoadSheetTitle = nullptr;
  const char* settingsSheetTitle = nullptr;
  const char* noDirectSound = nullptr;
  const char* noAdpcmCodec = nullptr;
  const char* closeQuitQuestion = nullptr;
  const char* quickSaveNotice = nullptr;
  const char* quickLoadQuestion = nullptr;
  const char* returnToTitleQuestion = nullptr;
  const char* exitQuestion = nullptr;
  const char* testSoundMissing = nullptr;
  const char* imageLoadFailed = nullptr;
  const char* variablesNotAllocated = nullptr;
  const char* messageFlagsNotAllocated = nullptr;
  const char* debugScenarioRefused = nullptr;
  const char* scenarioRefused = nullptr;
  const char* scenarioArchiveMissing = nullptr;
  const char* graphicsArchiveMissing = nullptr;
  const char* seArchiveMissing = nullptr;
  const char* musicArchiveMissing = nullptr;
  const char* voiceArchiveMissing = nullptr;
  const char* dataArchiveMissing = nullptr;
  const char* persistentDataNotSaved = nullptr;
  const char* programNotStarted = nullptr;
  const char* noSubScenarioToReturnTo = nullptr;
  const char* stackOverflow = nullptr;
  const char* noSubroutineToReturnTo = nullptr;
  const char* flagsNotAllocated = nullptr;
  const char* flagsNotSaved = nullptr;
  const char* saveAreaNotAllocated = nullptr;
  const char* persistentDataNotLoaded = nullptr;
  const char* screenSetupFailed = nullptr;
  const char* musicFileNotLoaded = nullptr;
  const char* seFileNotLoaded = nullptr;
  const char* voiceFileNotLoaded = nullptr;
  const char* layoutPictureNotLoaded = nullptr;
  const char* movieNotInitialised = nullptr;
  const char* movieNotPlayed = nullptr;
  const char* noSaveRecord = nullptr;
  const char* minusSign = nullptr;
  const char* workSurfaceNotCreated = nullptr;
  const char* fadeRefusedForMemory = nullptr;
  const char* workSurfaceNotCreatedWithCode = nullptr;
  const char* fadeRefusedWithCode = nullptr;
  const char* captureFileExists = nullptr;
  const char* overwriteCaption = nullptr;
  const char* readSkipMenuItem = nullptr;
};

struct LanguageScalars {
  UINT codePage = 0;
  int boldWeight = 0;
  int normalWeight = 0;
  UINT pitchAndFamily = 0;
  int extraCharPixels = 0;  // added to the advance of each drawn character
};

struct LanguageTable : LanguageScalars, LanguageTexts {};

extern LanguageTable g_languageTable;

// Fills g_languageTable for a language; one outside 0 to 3 leaves it as it was.
void LoadLanguageTable(int language);

// The face names and character set of every font made for one language.
struct FontRecord {
  char face[30];   // drawn game text
  char face2[30];  // dialog controls
  UINT charset;
};
static_assert(sizeof(FontRecord) == 64);

// Fills record with the language's faces; false (record untouched) outside 0 to 3.
bool FillFontRecord(int language, FontRecord& record);

// ".JP", ".US", ".KR" or ".TW": the suffix of the language's own archives.
const char* LanguageSuffix(int language);
