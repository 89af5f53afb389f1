// Dialog templates as data: the dialog's style, size in dialog units,
// caption and font, and its controls with id, class, style, text and
// rectangle. The program registers its templates by resource id; dialogs
// and property pages are built from them. Texts are code-page bytes.
#pragma once

#include <string>
#include <vector>

#include "platform/api/WinTypes.h"

struct DialogItemTemplate {
  WORD id = 0;
  std::string className;  // "BUTTON", "STATIC", "EDIT", "LISTBOX", "COMBOBOX", "msctls_trackbar32"
  DWORD style = 0;
  std::string text;
  short x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogTemplate {
  DWORD style = 0;
  short cx = 0, cy = 0;
  std::string caption;
  std::string fontFace;
  WORD pointSize = 8;
  std::vector<DialogItemTemplate> items;
};

// A later registration of the same id replaces the earlier one.
void RegisterDialogTemplate(UINT id, DialogTemplate dialogTemplate);
// The template of the id, or null.
const DialogTemplate* FindDialogTemplate(UINT id);

// The average character width and the height of a template's font, in
// pixels, from which dialog units are converted: horizontal units are a
// quarter of the width, vertical units an eighth of the height.
struct DialogBaseUnits {
  int x = 6;
  int y = 13;
};
DialogBaseUnits BaseUnitsOfFont(WORD pointSize);
// Dialog units to pixels, rounded as MulDiv rounds.
RECT DialogUnitsToPixels(const RECT& units, DialogBaseUnits base);

// a * b / c rounded half away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);
