// The program folder is the game folder: the one named on the command line,
// else the folder of the executable.
#pragma once

#include <string>

// Host path of the program folder, without a trailing slash.
std::string GetProgramFolder();
// Names the game folder (from the command line); empty goes back to the
// executable's folder. A relative name is taken from the current folder now.
void SetProgramFolder(const std::string& hostPath);
// Host path of the folder of the running executable.
std::string GetExecutableFolder();
