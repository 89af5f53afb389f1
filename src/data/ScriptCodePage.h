// While text is measured or drawn, the runtime's multibyte code page is the
// game language's. Text stepping switches it on first use; the text routines
// restore it when they finish.
#pragma once

// Switches to the language's code page, keeping the one in force, unless
// already switched.
void SetScriptCodePage();
// Puts the kept code page back; nothing when not switched.
void RestoreCodePage();
// 2 for a lead byte followed by a trail byte of the multibyte code page, else
// 1; switches to the language's code page first (without restoring it).
int CharByteCount(const char* text);
int CharByteCountAlias(const char* text);
