// The archive layer's one message: "Fail to open %s" from the string table of
// the language's resource set, in a stop box.
#pragma once

#include <string>

// The table's text with the name in place of its "%s".
std::string FailToOpenText(const char* name);
void ShowFailToOpenBox(const char* name);
