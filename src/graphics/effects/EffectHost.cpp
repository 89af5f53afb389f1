#include "graphics/effects/EffectHost.h"

#include "graphics/effects/MainWindowEffectHost.h"

namespace {

CMainWindowEffectHost g_mainWindowHost;
CEffectHost* g_effectHost = &g_mainWindowHost;

}  // namespace

void SetEffectHost(CEffectHost* host) { g_effectHost = host ? host : &g_mainWindowHost; }

CEffectHost& EffectHost() { return *g_effectHost; }

void CEffectHost::CompleteInstruction() {}

int CEffectHost::ScaleTransitionDuration(int durationMs) { return durationMs; }

bool CEffectHost::IsQuitConfirmed() { return false; }

bool CEffectHost::IsConfirmPressed() { return false; }

CSurface* CEffectHost::GetBackgroundSnapshot() { return nullptr; }

void CEffectHost::LockFrame() {}

void CEffectHost::UnlockFrame() {}
