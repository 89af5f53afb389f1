// The run's trace: one line per noteworthy event, stamped with the
// millisecond clock, written only when a tool asked for it.
#pragma once

#include <cstdio>
#include <string_view>

// Null stops tracing. The caller keeps the file open while it is set.
void SetTraceOutput(std::FILE* output);
bool TraceEnabled();
// Writes "<ms> <line>".
void TraceLine(std::string_view line);
