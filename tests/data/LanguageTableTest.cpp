/*
 * Checks the texts, fonts and resource ids that change with the language: 0 Japanese, 1 English, 2
 * Korean, 3 Chinese. LoadLanguageTable fills the global g_languageTable, and
 * SetLanguageResourceIds selects the set that the id and string functions read. Both choices last
 * until the next call, so a test selects a language before it reads; FillFontRecord takes the
 * language as an argument instead. Numbers out of range are tried as well, and must leave the
 * table as it was or give an id of 0.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "data/LanguageTable.h"
#include "data/ResourceIds.h"
#include "platform/api/CodePage.h"

namespace {

// One text of the table in both wordings, so the same list serves the Japanese test and the
// English one.
struct TextCase {
  // A pointer to member: g_languageTable.*role reads this text in whichever language is loaded at
  // that moment.
  const char* LanguageTexts::*role;
  const char* japaneseUtf8;
  const char* english;
};

// The Japanese texts as UTF-8: the table must hold their code page 932 bytes.
const TextCase kTexts[] = {
    {&LanguageTexts::animationOpenedTwice, "アニメーションの多重オープンが発生しました。", "Multiple openings of animation occurred."},
    {&LanguageTexts::fillSpace, "　", " "},
    {&LanguageTexts::fillZero, "０", "0"},
    {&LanguageTexts::warningCaption, "警告", "Warning"},
    {&LanguageTexts::colourDepthTooLow, "現在の環境では色数が少ないため、アプリケーションを実行できません。\nハイカラー以上のモードで実行して下さい。", "Unable to start the application due to lack of color."},
    {&LanguageTexts::propertySheetCaption, "プロパティシート", "Properties sheet"},
    {&LanguageTexts::saveSlotLabel, "データ%2d", "Data%02d"},
    {&LanguageTexts::saveFailed, "セーブに失敗しました。", "Saving has failed."},
    {&LanguageTexts::loadFailed, "セーブデータの読み込みに失敗しました。", "Loading saved data has failed."},
    {&LanguageTexts::emptySaveSlot, "セーブデータがありません。", "No saved data"},
    {&LanguageTexts::saveLoadSheetTitle, "データ", "Data"},
    {&LanguageTexts::settingsSheetTitle, "プロパティ", "Properties"},
    {&LanguageTexts::noDirectSound, "この環境ではDirectSoundの使用ができないため、音声、効果音が再生できません。続行しますか？", "There will be no voice or sound effects because the system does not support DirectSound.\nDo you wish to continue?"},
    {&LanguageTexts::noAdpcmCodec, "この環境ではADPCM形式のファイルが使用できないため、音声、効果音が再生できない場合があります。続行しますか？", "There will be no voice or sound effects because the system does not support ADPCM files. Do you wish to continue?"},
    {&LanguageTexts::closeQuitQuestion, "ゲームを終了しますか？", "Do you wish to quit the game?"},
    {&LanguageTexts::quickSaveNotice, "セーブを行いました。", "----"},
    {&LanguageTexts::quickLoadQuestion, "ロードしますか？", "----"},
    {&LanguageTexts::returnToTitleQuestion, "タイトルに戻ります。よろしいですか？", "Do you want to return to the title?"},
    {&LanguageTexts::exitQuestion, "ゲームを終了します。よろしいですか？", "Do you want to quit?"},
    {&LanguageTexts::testSoundMissing, "効果音テスト用ファイルの読み込みに失敗しました。", "Loading test se file has failed."},
    {&LanguageTexts::imageLoadFailed, "%s の読み込みに失敗しました。", "Loading %s has failed."},
    {&LanguageTexts::variablesNotAllocated, "変数の確保に失敗しました。", "Holding variable has failed."},
    {&LanguageTexts::messageFlagsNotAllocated, "メッセージフラグの確保に失敗しました。", "Holding message flag has failed."},
    {&LanguageTexts::debugScenarioRefused, "デバッグモードのシナリオは実行できません。", "Debug mode scenarios can't be executed."},
    {&LanguageTexts::scenarioRefused, "このシナリオは実行できません。", "Can not execute this scenario."},
    {&LanguageTexts::scenarioArchiveMissing, "シナリオファイル %s が使用できません。", "Scenario file %s can not be used."},
    {&LanguageTexts::graphicsArchiveMissing, "グラフィックファイル %s が使用できません。", "Graphic file %s can not be used."},
    {&LanguageTexts::seArchiveMissing, "効果音ファイル %s が使用できません。", "Sound effects file %s can not be used."},
    {&LanguageTexts::musicArchiveMissing, "音楽ファイル %s が使用できません。", "Music file %s can not be used."},
    {&LanguageTexts::voiceArchiveMissing, "音声ファイル %s が使用できません。", "Voice file %s can not be used."},
    {&LanguageTexts::dataArchiveMissing, "データファイル %s が使用できません。", "Data file %s can not be used."},
    {&LanguageTexts::persistentDataNotSaved, "フラグ・変数の保存に失敗しました。", "Saving flags/variables has failed."},
    {&LanguageTexts::programNotStarted, "%s を実行することができませんでした。", "Unable to start %s"},
    {&LanguageTexts::noSubScenarioToReturnTo, "サブシナリオの戻り先がありません", "Can not go back to this sub-scenario."},
    {&LanguageTexts::stackOverflow, "スタックオーバーフロー", "Stack over flow."},
    {&LanguageTexts::noSubroutineToReturnTo, "サブルーチンの戻り先がありません", "No place to return for the sub routine."},
    {&LanguageTexts::flagsNotAllocated, "フラグの確保に失敗しました", "Holding flag has failed."},
    {&LanguageTexts::flagsNotSaved, "フラグの保存に失敗しました。", "Saving flag has failed."},
    {&LanguageTexts::saveAreaNotAllocated, "保存領域の確保に失敗しました。", "Holding of save area has failed."},
    {&LanguageTexts::persistentDataNotLoaded, "フラグ・変数のロードに失敗しました。", "Loading of flags/variables has failed."},
    {&LanguageTexts::screenSetupFailed, "VRAM のセットアップに失敗しました。", "Setting up VRAM has failed."},
    {&LanguageTexts::musicFileNotLoaded, "音楽ファイルの読み込みに失敗しました。", "Loading music files has failed."},
    {&LanguageTexts::seFileNotLoaded, "効果音ファイルの読み込みに失敗しました。", "Loading sound effects files has failed."},
    {&LanguageTexts::voiceFileNotLoaded, "音声ファイルの読み込みに失敗しました。", "Loading voice files has failed."},
    {&LanguageTexts::layoutPictureNotLoaded, "選択レイアウト画像ロード失敗", "Failed to load selection layout picture."},
    {&LanguageTexts::movieNotInitialised, "ムービーの初期化に失敗しました。", "Formatting movie has failed."},
    {&LanguageTexts::movieNotPlayed, "%s の再生に失敗しました。", "Playing %s has failed."},
    {&LanguageTexts::noSaveRecord, "セーブデータがありません。", "No saved data"},
    {&LanguageTexts::minusSign, "－", "-"},
    {&LanguageTexts::workSurfaceNotCreated, "ワークの作成に失敗しました。\nメモリ不足の可能性があります。", "Compiling work has failed. Possibly insufficient \n memory."},
    {&LanguageTexts::fadeRefusedForMemory, "メモリ不足の為、フェードインの実行ができません。", "Fade in can not be executed due to insufficient memory."},
    {&LanguageTexts::workSurfaceNotCreatedWithCode, "ワークの作成に失敗しました。\nメモリ不足の可能性があります。(Code = %d)", "Compiling work has failed. Possibly insufficient \n memory.(Code = %d)"},
    {&LanguageTexts::fadeRefusedWithCode, "メモリ不足の為、フェードインの実行ができません。(Code = %d)", "Fade in can not be executed due to insufficient memory.(Code = %d)"},
    {&LanguageTexts::captureFileExists, "%s\n\rこのファイルは存在します．上書きますか？", "%s\n\r file already exists. Do you want to overwrite it?"},
    {&LanguageTexts::overwriteCaption, "上書き確認", "Overwrite confirmed"},
    {&LanguageTexts::readSkipMenuItem, "既読メッセージスキップ(&F)", "Skip Previously Read Messages(&F)"},
};

}  // namespace

TEST(LanguageTable, JapaneseTextsAreCodePage932Bytes) {
  LoadLanguageTable(kLanguageJapanese);
  for (const TextCase& c : kTexts) {
    // Stops the test on a null text, since building a std::string from a null pointer is
    // undefined.
    ASSERT_NE(g_languageTable.*c.role, nullptr) << c.english;
    // The expected text is UTF-8 and the table is not, so it is converted first: the full-width
    // zero of fillZero takes three bytes in UTF-8 and two in code page 932.
    EXPECT_EQ(std::string(g_languageTable.*c.role), ConvertFromUtf8(CP_JAPANESE, c.japaneseUtf8)) << c.english;
  }
}

// Korean and Chinese share the English wording; they differ from English in the scalar settings,
// fonts and resource ids tested below.
TEST(LanguageTable, EnglishTextsServeLanguagesOneToThree) {
  for (int language : {kLanguageEnglish, kLanguageKorean, kLanguageChinese}) {
    LoadLanguageTable(language);
    for (const TextCase& c : kTexts) EXPECT_STREQ(g_languageTable.*c.role, c.english) << language;
  }
}

TEST(LanguageTable, ScalarRowsPerLanguageAndOutOfRangeKeepsTheTable) {
  struct Row {
    int language;
    UINT codePage;
    int bold, normal;
    UINT pitch;
    int extra;
  } rows[] = {{0, 932, 900, 400, 1, 0}, {1, 1252, 400, 400, 22, 1}, {2, 949, 900, 400, 1, 1}, {3, 950, 900, 400, 1, 1}};
  for (const Row& r : rows) {
    LoadLanguageTable(r.language);
    EXPECT_EQ(g_languageTable.codePage, r.codePage);
    EXPECT_EQ(g_languageTable.boldWeight, r.bold);
    EXPECT_EQ(g_languageTable.normalWeight, r.normal);
    EXPECT_EQ(g_languageTable.pitchAndFamily, r.pitch);
    EXPECT_EQ(g_languageTable.extraCharPixels, r.extra);
  }
  // Both numbers lie just outside 0 to 3 and must change nothing. Code page 950 is left from the
  // last row of the loop, so the order of the rows matters; a fall back to Japanese would give
  // 932.
  LoadLanguageTable(4);
  LoadLanguageTable(-1);
  EXPECT_EQ(g_languageTable.codePage, 950u);
}

TEST(LanguageTable, FontRecordsPerLanguage) {
  struct Row {
    int language;
    // Only the Japanese name goes beyond ASCII, so only there does the conversion to the row's
    // code page change the bytes.
    const char* faceUtf8;
    UINT charset;
    UINT codePage;
  } rows[] = {{0, "\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", 128, 932},
              {1, "Times New Roman", 0, 1252},
              {2, "GulimChe", 129, 949},
              {3, "MingLiU", 136, 950}};
  for (const Row& r : rows) {
    FontRecord record;
    ASSERT_TRUE(FillFontRecord(r.language, record));
    EXPECT_EQ(std::string(record.face), ConvertFromUtf8(r.codePage, r.faceUtf8));
    EXPECT_STREQ(record.face2, record.face);
    EXPECT_EQ(record.charset, r.charset);
  }
  FontRecord untouched;
  // Every byte gets a known pattern, so a four-byte charset that was not written reads 0x55555555.
  // A refused language must leave the field alone, not clear it.
  std::memset(&untouched, 0x55, sizeof untouched);
  EXPECT_FALSE(FillFontRecord(4, untouched));
  EXPECT_EQ(untouched.charset, 0x55555555u);
}

TEST(ResourceIds, DialogAndStringIdsOfEachSet) {
  // The ids do not follow one base plus an offset: the folder picker is 219, just after the
  // English option pages 214 to 218, but 256, just before the Chinese ones that start at 257.
  struct Row {
    int language;
    DWORD screenSave, settings, saveLoadDefault, saveLoad, option0, option4, folder, entry4, firstString;
  } rows[] = {{0, 189, 191, 183, 185, 149, 153, 135, 191, 30016},
              {1, 200, 205, 209, 210, 214, 218, 219, 204, 30048},
              {2, 220, 227, 231, 232, 236, 240, 241, 224, 30080},
              {3, 242, 247, 251, 252, 257, 261, 256, 246, 30112}};
  for (const Row& r : rows) {
    SetLanguageResourceIds(r.language);
    EXPECT_EQ(DialogResourceId(kDialogScreenSave), r.screenSave);
    EXPECT_EQ(DialogResourceId(kDialogSettingsPage), r.settings);
    EXPECT_EQ(DialogResourceId(kDialogSaveLoadPageDefault), r.saveLoadDefault);
    EXPECT_EQ(DialogResourceId(kDialogSaveLoadPage), r.saveLoad);
    EXPECT_EQ(DialogResourceId(kDialogOptionPage0), r.option0);
    // Page 4 is reached by adding to the index of page 0, and its id is also 4 higher in every
    // row, as with 149 and 153 in Japanese.
    EXPECT_EQ(DialogResourceId(kDialogOptionPage0 + 4), r.option4);
    EXPECT_EQ(DialogResourceId(kDialogFolderPicker), r.folder);
    // In the Japanese set this index gives 191, the same dialog as the settings page, while the
    // other sets have two ids, such as 204 and 205 in English.
    EXPECT_EQ(DialogResourceId(4), r.entry4);
    EXPECT_EQ(StringResourceId(0), r.firstString);
    // Text ids run on from the first, and the sets start 32 apart: index 30 is 30046 in Japanese,
    // still below the English start at 30048.
    EXPECT_EQ(StringResourceId(30), r.firstString + 30);
  }
  EXPECT_EQ(DialogResourceId(20), 0u);
  // A negative index must not be added to the base: with Chinese still selected, 30112 - 1 = 30111
  // would fall among the ids between the Korean start and the Chinese one.
  EXPECT_EQ(StringResourceId(-1), 0u);
}

TEST(ResourceIds, StringTablesCarryTheArchiveAndSkipTexts) {
  SetLanguageResourceIds(kLanguageEnglish);
  // Byte 0x92 is the curly apostrophe of code page 1252. The escape ends before the t, which is no
  // hex digit.
  EXPECT_EQ(LoadTableString(kStringConnectedFileUnusable), "Can\x92t use the connected file %s.");
  EXPECT_EQ(LoadTableString(kStringFailToOpen), "Fail to open %s");
  EXPECT_EQ(LoadTableString(kStringMessageSkip), "Message Skip(&M)");
  // Index 0 has an id, 30048 in this set, but loads as an empty string.
  EXPECT_EQ(LoadTableString(0), "");
  SetLanguageResourceIds(kLanguageJapanese);
  // The wording stays English in the Japanese set, but the apostrophe is now the two-byte
  // character 0x81 0x66 of code page 932.
  EXPECT_EQ(LoadTableString(kStringConnectedFileUnusable), "Can\x81\x66t use the connected file %s.");
  EXPECT_EQ(LoadResourceString(12345), "");
}
