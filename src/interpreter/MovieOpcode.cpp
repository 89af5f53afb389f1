// MOVIE: a movie from the data folder in a rectangle of the main window; the
// instruction stays pending until the movie ends or a click stops it.
#include <string>

#include "data/AppSettings.h"
#include "data/LanguageTable.h"
#include "graphics/MoviePlayer.h"
#include "interpreter/ScenarioHost.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/MessageBox.h"
#include "platform/api/Window.h"
#include "window/CursorManager.h"

namespace {

// A name without an extension is an AVI file.
std::string MoviePath(const char* name) {
  // Without settings the data folder is empty, so the name is used as a relative path.
  std::string path = g_appSettings ? g_appSettings->dataDir : std::string();
  path += name;
  const std::string::size_type dot = path.find_last_of('.');
  const std::string::size_type separator = path.find_last_of("\\/");
  // A dot counts as an extension only after the last separator: "intro" becomes "intro.AVI", and
  // "v1.2\intro" gets ".AVI" too, because its dot belongs to a folder.
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) path += ".AVI";
  return path;
}

std::string WithPath(const char* format, const std::string& path) {
  std::string text = format ? format : "";
  // Plain replacement of the first "%s" keeps percent signs in the path from being read as format
  // codes; a text without "%s" is shown as it is.
  if (const std::size_t slot = text.find("%s"); slot != std::string::npos) text.replace(slot, 2, path);
  return text;
}

}  // namespace

int CScenarioInterpreter::OpMovie(DWORD) {
  const LONG x = ReadValue();
  const LONG y = ReadValue();
  const LONG width = ReadValue();
  const LONG height = ReadValue();
  char name[kNameOperandSize];
  ReadName(name);
  const std::string path = MoviePath(name);
  bool playing = false;
  if (CMoviePlayer* movie = host.GetMoviePlayer()) {
    movie->SetRect(x, y, width, height);
    if (movie->Open(path.c_str())) {
      // With the music switched off, or without settings, the movie plays at volume 0.
      movie->volumeLevel = g_appSettings && g_appSettings->musicOn ? g_appSettings->musicVolume : 0;
      const HWND window = host.GetMainWindowHandle();
      // The window leaves the topmost band; the flags make Windows ignore the four zeros, so
      // position, size and activation stay as they are.
      SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      playing = movie->Play(window);
      if (playing)
        if (CCursorManager* cursors = host.GetCursorManager()) cursors->ForceCursor(-2);
    } else {
      // A failed Open shows two messages, this one and the general one below; a missing player or
      // a failed Play shows just the latter.
      ShowScriptError(g_languageTable.movieNotInitialised, MB_OK);
    }
  }
  // Returning without Completed() is what leaves the instruction pending.
  if (playing) return 1;
  ShowScriptError(WithPath(g_languageTable.movieNotPlayed, path).c_str(), MB_OK);
  return Completed();
}
