// The game in a window on the desktop: storylathe [GAME_DIR].
#include <cstdio>
#include <string>

#include "platform/sdl/SdlPlatform.h"
#include "window/GameStartUp.h"

namespace {
// What a failed start ends with, as the headless runner reports it.
constexpr int kStartUpFailed = 3;
}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::fprintf(stderr, "usage: storylathe [GAME_DIR]\n");
    return kStartUpFailed;
  }
  CSdlPlatform platform;
  if (!platform.Started()) {
    std::fprintf(stderr, "storylathe: no display to open the game on (%s)\n", platform.Error().c_str());
    return kStartUpFailed;
  }
  AppRunResult result = RunGame(argc == 2 ? argv[1] : "");
  return result.started ? result.exitCode : kStartUpFailed;
}
