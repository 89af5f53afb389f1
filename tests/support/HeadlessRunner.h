// Runs the headless-run program on a game folder as its own process.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/TempFolder.h"

struct RunResult {
  int status = -1;
  std::string output;  // what the program printed on standard output
};

// The program with the game folder as its runtime and configuration folders,
// so runs side by side hold locks of their own.
inline std::string Command(const TempFolder& game, const std::string& gameDir, const std::string& arguments) {
  return "XDG_RUNTIME_DIR=" + game.str() + " XDG_CONFIG_HOME=" + game.str() + " " + SL_BIN_DIR + "/headless-run " +
         gameDir + " " + arguments;
}

inline RunResult RunHeadless(const TempFolder& game, const std::string& arguments) {
  std::string command = Command(game, game.str(), arguments) + " 2>/dev/null";
  RunResult result;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
  int status = ::pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}
