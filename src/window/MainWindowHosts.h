// The main window's answers to what the folders below it ask from above
// (effects, message windows, panels, screens, layer text and animations).
// CGameWnd installs them while it exists, as a platform installs its
// backends; without a main window every folder sees its empty host.
#pragma once

void InstallMainWindowHosts();
void RemoveMainWindowHosts();
