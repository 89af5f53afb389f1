/*
 * Switches the runtime's multibyte code page to the game language's and back. One saved value and
 * one flag serve all callers, so switches do not nest: a single restore undoes any number of them.
 */
#include "data/ScriptCodePage.h"

#include "data/LanguageTable.h"
#include "platform/api/CodePage.h"

namespace {
DWORD g_codePageSwitched = 0;
UINT g_savedCodePage = 0;
}  // namespace

void SetScriptCodePage() {
  // Saving again while switched would overwrite the original code page with the game's own.
  if (g_codePageSwitched) return;
  g_codePageSwitched = 1;
  g_savedCodePage = SetMultibyteCodePage(g_languageTable.codePage);
}

void RestoreCodePage() {
  if (!g_codePageSwitched) return;
  g_codePageSwitched = 0;
  SetMultibyteCodePage(g_savedCodePage);
}

int CharByteCount(const char* text) {
  SetScriptCodePage();
  return CharLengthIn(GetMultibyteCodePage(), text);
}

int CharByteCountAlias(const char* text) { return CharByteCount(text); }
