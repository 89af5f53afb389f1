// The debugger's output: text the program writes for a developer watching it.
// Nobody watches by default and the text is dropped; a sink (a debugger view,
// a log) may take it.
#pragma once

#include <functional>

void OutputDebugStringA(const char* text);
// Null drops the text again.
void SetDebugOutputSink(std::function<void(const char*)> sink);
