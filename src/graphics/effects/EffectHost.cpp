/*
 * Keeps one current host, at first an inert default object, so callers of EffectHost() need no
 * null test; an installed host is not owned here and must outlive its use.
 */
#include "graphics/effects/EffectHost.h"


namespace {

CEffectHost g_noHost;
CEffectHost* g_effectHost = &g_noHost;

}  // namespace

void SetEffectHost(CEffectHost* host) { g_effectHost = host ? host : &g_noHost; }

CEffectHost& EffectHost() { return *g_effectHost; }

void CEffectHost::CompleteInstruction() {}

int CEffectHost::ScaleTransitionDuration(int durationMs) { return durationMs; }

bool CEffectHost::IsQuitConfirmed() { return false; }

bool CEffectHost::IsConfirmPressed() { return false; }

CSurface* CEffectHost::GetBackgroundSnapshot() { return nullptr; }

void CEffectHost::LockFrame() {}

void CEffectHost::UnlockFrame() {}
