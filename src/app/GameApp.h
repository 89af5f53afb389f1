// The application object: it owns the settings record every subsystem reads
// (data/AppSettings.h), runs the start-up checks and writes the registry
// values at exit. One exists while the program runs; g_gameApp points to it.
#pragma once

#include <string>

#include "data/AppSettings.h"
#include "data/LanguageTable.h"
#include "platform/api/Display.h"
#include "platform/api/SingleInstance.h"
#include "platform/api/WinApp.h"
#include "platform/api/WinTypes.h"
#include "util/PlainString.h"

class CGameApp;
class CScenarioInterpreter;

// The key-state map and the main window belong to the window folder, which
// installs how the application makes them at start-up and takes them down at
// exit.
struct MainWindowHooks {
  // Creates the key-state map and the main window; false (having deleted both
  // again) when the window cannot be created.
  BOOL (*create)(CGameApp& app) = nullptr;
  // Destroys the main window when it has one and deletes it, with every subsystem.
  void (*deleteMainWindow)(CGameApp& app) = nullptr;
  void (*deleteKeyStateMap)(CGameApp& app) = nullptr;
};
void SetMainWindowHooks(const MainWindowHooks& hooks);

class CGameApp : public CWinApp, public AppSettings {
 public:
  CGameApp();
  ~CGameApp() override;

  // The start-up checks in their order, then the key-state map and the main
  // window; nonzero runs the message loop.
  BOOL InitInstance() override;
  // The registry values, then everything torn down.
  int ExitInstance() override;

  // Reads "GAME.SUF"; always 1.
  BOOL ReadStartUpConfig();
  void WriteUserSettings();
  // Program folder + "GAME.SUF", cut to size - 1 characters.
  void GetConfigPath(char* buffer, int size) const;
  std::string ConfigPath() const;

  // The font record of a language, null outside 0 to 3.
  const FontRecord* GetFontRecord(int language) const;
  bool SetFontRecord(int language);

  // True when another copy runs (its window is asked to come forward when
  // bringForward is set); otherwise this copy now holds the lock.
  bool CheckSingleInstance(const char* name, bool bringForward);
  // False ends the start (the colour-depth box was shown).
  bool CheckDisplay();
  // Looks for the 800 x 600 mode at bitsPerPixel; the record holds the last
  // mode enumerated.
  bool FindFullScreenMode(int bitsPerPixel);
  // Registers the window class named className unless it exists already.
  bool RegisterGameWindowClass();
  // The game loop: one pass whenever the message queue is empty.
  BOOL OnIdle(LONG count) override;
  // Whole 17 ms periods since tickBase when more than one period has passed
  // (tickBase then moves to the grid point at or before now), else 0.
  DWORD TakeDueTicks(DWORD now);
  DWORD NextPassDue(const CScenarioInterpreter* interpreter) const;

 private:
  void ReadRegistryPath(const std::string& configPath);
  void ReadMusicType(const std::string& configPath);
  void SetStartUpVolumes();
  void AlignTickBase(DWORD now);
  void EndGame(const CScenarioInterpreter& interpreter);
};

extern CGameApp* g_gameApp;
// Set when the script ended; the game loop asks for no more passes.
extern DWORD g_quitFlag;
// The lock that keeps a second copy of the game from starting.
extern CInstanceLock g_instanceMutex;
// 0: text is measured with the font of the device context; other values: half
// the font size per character.
extern int g_textMeasureMode;

// Reads key of section "StartUpInfo" of the file into buffer.
DWORD ReadStartUpString(const char* key, const char* defaultValue, char* buffer, DWORD size, const char* filePath);
// The program folder as a system path with a trailing backslash.
std::string GetProgramDirectory();
// TITLE of the program folder's "GAME.SUF", as start-up reads it: the name of
// the game's single-instance lock.
std::string ReadGameTitle();
// The language from "GAME.SUF" and the ANSI code page.
int DetectLanguage(const char* configPath);
// Splits text in place; returns the number of tokens (an empty one is null).
int SplitList(char** tokens, int maxCount, char* text);
bool HasMmx();
int SetCellTextMeasure(int mode);
