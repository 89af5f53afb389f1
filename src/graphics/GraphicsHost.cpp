/*
 * Keeps the installed host behind a pointer that is never null, so callers need no check. The host
 * is not owned and must outlive its installation.
 */
#include "graphics/GraphicsHost.h"

namespace {

CGraphicsHost g_emptyHost;
CGraphicsHost* g_graphicsHost = &g_emptyHost;

}  // namespace

void SetGraphicsHost(CGraphicsHost* host) { g_graphicsHost = host ? host : &g_emptyHost; }

CGraphicsHost& GraphicsHost() { return *g_graphicsHost; }

LONG CGraphicsHost::GetVariable(LONG) { return 0; }

void CGraphicsHost::SetVariable(LONG, LONG) {}

void CGraphicsHost::RedrawPopups() {}

CLayerWindowSet* CGraphicsHost::CreateWindowSet() { return nullptr; }
