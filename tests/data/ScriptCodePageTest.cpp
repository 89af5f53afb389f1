#include <gtest/gtest.h>

#include "data/LanguageTable.h"
#include "data/ScriptCodePage.h"
#include "platform/api/CodePage.h"

TEST(ScriptCodePage, StepsTextInTheLanguagesCodePageUntilRestored) {
  SetMultibyteCodePage(1252);
  RestoreCodePage();  // nothing switched: nothing changes
  EXPECT_EQ(GetMultibyteCodePage(), 1252u);

  LoadLanguageTable(kLanguageJapanese);
  EXPECT_EQ(CharByteCount("\x82\xA0"), 2);  // switches on first use
  EXPECT_EQ(GetMultibyteCodePage(), 932u);
  EXPECT_EQ(CharByteCountAlias("\x82"), 1);
  EXPECT_EQ(CharByteCount("a\x82"), 1);
  RestoreCodePage();
  EXPECT_EQ(GetMultibyteCodePage(), 1252u);
  RestoreCodePage();
  EXPECT_EQ(GetMultibyteCodePage(), 1252u);

  LoadLanguageTable(kLanguageKorean);
  SetScriptCodePage();
  SetScriptCodePage();  // a second switch keeps the first saved code page
  EXPECT_EQ(CharByteCount("\xB0\xA1"), 2);
  RestoreCodePage();
  EXPECT_EQ(GetMultibyteCodePage(), 1252u);
}
