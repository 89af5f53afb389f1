// How the program starts the game: the game folder, the application object,
// and the way it makes and takes down the main window.
#pragma once

#include <string>

#include "platform/api/WinApp.h"

// Installs the application's hooks that create the main window at start-up
// and delete it (with every subsystem) at exit.
void InstallMainWindowHooks();

// Runs the game of the folder (empty: the executable's folder) on whatever
// platform backend is installed, from the application's construction to its exit.
AppRunResult RunGame(const std::string& gameFolder);
