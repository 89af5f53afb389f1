// The game in a window on the desktop:
//   storylathe [GAME_DIR]
//   storylathe --command ID [GAME_DIR]
// The second form hands a command id to the game of that folder while it
// runs, as another program sends one to its window on Windows; it exits 0
// when the game took it, 1 when no such game runs or the game refused it.
#include <charconv>
#include <cstdio>
#include <string>

#include "app/GameApp.h"
#include "app/GameStartUp.h"
#include "platform/api/ProgramFolder.h"
#include "platform/api/SingleInstance.h"
#include "platform/gtk/GtkDialogs.h"
#include "platform/sdl/SdlPlatform.h"

namespace {
// What a failed start ends with, as the headless runner reports it.
constexpr int kStartUpFailed = 3;
constexpr int kCommandNotTaken = 1;

int Usage() {
  std::fprintf(stderr, "usage: storylathe [GAME_DIR]\n       storylathe --command ID [GAME_DIR]\n");
  return kStartUpFailed;
}

bool ParseCommandId(const char* text, unsigned& id) {
  const std::string word = text;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), id);
  return error == std::errc() && end == word.data() + word.size() && !word.empty();
}

// Needs no display: only the game's title, for the name of its socket.
int HandCommandOver(unsigned id, const char* gameFolder) {
  SetProgramFolder(gameFolder ? gameFolder : "");
  const std::string title = ReadGameTitle();
  switch (RequestCommand(title, id)) {
    case CommandRequestResult::Accepted: return 0;
    case CommandRequestResult::Refused:
      std::fprintf(stderr, "storylathe: the running game \"%s\" refused command %u\n", title.c_str(), id);
      return kCommandNotTaken;
    case CommandRequestResult::NoGame: break;
  }
  std::fprintf(stderr, "storylathe: no game \"%s\" is running to take command %u\n", title.c_str(), id);
  return kCommandNotTaken;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--command") {
    unsigned id = 0;
    if (argc < 3 || argc > 4 || !ParseCommandId(argv[2], id)) return Usage();
    return HandCommandOver(id, argc == 4 ? argv[3] : nullptr);
  }
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) return Usage();
  CSdlPlatform platform;
  // Dialogs and property sheets show with GTK when it finds the display.
  CGtkDialogs dialogs;
  if (dialogs.Started()) SetDialogPresenter(&dialogs);
  if (!platform.Started()) {
    std::fprintf(stderr, "storylathe: no display to open the game on (%s)\n", platform.Error().c_str());
    return kStartUpFailed;
  }
  AppRunResult result = RunGame(argc == 2 ? argv[1] : "");
  SetDialogPresenter(nullptr);
  return result.started ? result.exitCode : kStartUpFailed;
}
