/*
 * Builds the fail-to-open text by plain replacement of the first "%s", not through a format call,
 * so percent signs in a name stay as they are, and shows it in a box.
 */
#include "archive/ArchiveMessages.h"

#include "data/AppSettings.h"
#include "data/ResourceIds.h"
#include "platform/api/MessageBox.h"

std::string FailToOpenText(const char* name) {
  std::string text = LoadTableString(kStringFailToOpen);
  const std::size_t slot = text.find("%s");
  if (slot != std::string::npos) text.replace(slot, 2, name ? name : "");
  return text;
}

void ShowFailToOpenBox(const char* name) {
  // The framework's box, captioned with the application's name.
  const char* caption = g_appSettings ? g_appSettings->title.c_str() : nullptr;
  MessageBoxA(nullptr, FailToOpenText(name).c_str(), caption, MB_ICONSTOP);
}
