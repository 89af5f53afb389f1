// What the screen-shot opcode hands the screen-save dialog: the layer whose
// picture is saved, how the file is named and the optional mark image. One
// record lives in the interpreter; the dialog copies it.
#pragma once

#include <cstddef>

#include "platform/api/WinTypes.h"

struct ScreenShotSettings {
  static constexpr std::size_t kTextSize = 260;

  LONG layer = 0;
  char prefix[kTextSize] = {};
  DWORD digits = 0;
  BYTE hexDigits = 0;  // the number in lower-case hexadecimal
  char markName[kTextSize] = {};  // empty for no mark
  char maskName[kTextSize] = {};  // empty for an unweighted mark
};
