/*
 * Keeps a pointer to the installed host, without owning it, and answers with a do-nothing host
 * while that is null.
 */
#include "propsheets/PropSheetHost.h"

namespace {
CPropSheetHost g_absentHost;
CPropSheetHost* g_host = nullptr;
}  // namespace

CPropSheetHost& PropSheetHost() { return g_host ? *g_host : g_absentHost; }

void SetPropSheetHost(CPropSheetHost* host) { g_host = host; }
