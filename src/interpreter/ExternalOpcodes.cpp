// Programs beside the game and documents: a program of the program folder is
// started and waited for while the window keeps handling its messages (but no
// frame update or step runs), then the game takes the sound device back and
// restores its window; a document goes to the program the desktop gives it.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "data/AppSettings.h"
#include "data/LanguageTable.h"
#include "interpreter/ScenarioHost.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/Cursor.h"
#include "platform/api/MessageBox.h"
#include "platform/api/MessageQueue.h"
#include "platform/api/Process.h"
#include "platform/api/Shell.h"
#include "platform/api/WinApp.h"
#include "platform/api/Window.h"

namespace {

constexpr DWORD kWaitSlice = 30;
constexpr LONG kDocumentLimit = 255;

// A name that reaches outside the program folder is refused: the scenario
// may start only the programs that lie beside the game.
bool StaysInProgramFolder(std::string_view name) {
  return name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

// What a started program is told: " /PARA x y fullScreen seOn seVolume musicOn musicVolume 0xHANDLE".
std::string GameSettingsCommandLine(HWND window) {
  const AppSettings* app = g_appSettings;
  char line[160];
  std::snprintf(line, sizeof line, " %s %d %d %d %d %d %d %d 0x%08X", "/PARA", app ? app->windowX : 0,
                app ? app->windowY : 0, app && app->fullScreen ? 1 : 0, app ? static_cast<int>(app->seOn) : 0,
                app ? app->seVolume : 0, app ? static_cast<int>(app->musicOn) : 0, app ? app->musicVolume : 0,
                GetNativeWindowId(window));
  return line;
}

void ShowNotStarted(const char* path) {
  std::string text(std::strlen(g_languageTable.programNotStarted) + std::strlen(path) + 1, '\0');
  std::snprintf(text.data(), text.size(), g_languageTable.programNotStarted, path);
  AfxMessageBox(text.c_str(), MB_ICONSTOP);
}

// Window messages are handled while the program runs; idle processing is not.
void WaitHandlingMessages(HANDLE process) {
  DWORD result;
  do {
    result = WaitForSingleObject(process, kWaitSlice);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  } while (result == WAIT_TIMEOUT);
}

}  // namespace

int CScenarioInterpreter::OpRunProgram(DWORD) {
  char name[kNameOperandSize];
  ReadName(name);
  const std::string path = std::string(g_appSettings ? g_appSettings->programDir.c_str() : "") + name + ".EXE";
  if (StaysInProgramFolder(name)) RunProgramAndWait(path.c_str(), nullptr);
  else ShowNotStarted(path.c_str());
  CompleteInstruction();
  return 1;
}

DWORD CScenarioInterpreter::RunProgramAndWait(const char* path, const char* arguments) {
  HWND window = host.GetMainWindowHandle();
  std::string commandLine = arguments ? std::string(" ") + arguments : GameSettingsCommandLine(window);
  STARTUPINFOA startup;
  startup.cb = sizeof startup;
  const bool fullScreen = g_appSettings && g_appSettings->fullScreen;
  if (fullScreen) {
    host.SetModalOpen(true);
    host.RememberMixerLevels();
  } else {
    ShowWindow(window, SW_HIDE);
  }

  PROCESS_INFORMATION process;
  const bool started = CreateProcessA(path, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                      &startup, &process) != FALSE;
  if (started) WaitHandlingMessages(process.hProcess);

  host.RestartSound();
  host.RestoreMixerLevels();
  if (fullScreen) {
    host.SetModalOpen(false);
    host.SwitchWindowMode(1, 1);
  } else {
    host.SwitchWindowMode(0, 1);
  }
  ShowWindow(window, SW_SHOW);
  SetCapture(window);
  SetFocus(window);
  SetActiveWindow(window);
  if (!fullScreen) {
    constexpr UINT kFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW;
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, kFlags);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
  }

  if (!started) {
    ShowNotStarted(path);
    return 0;
  }
  CloseHandle(process.hThread);
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hProcess);
  return exitCode;
}

// Whether a program took the document is not looked at.
int CScenarioInterpreter::OpOpenDocument(DWORD) {
  const std::string document = ReadLine(kDocumentLimit);
  ShellExecuteA(nullptr, "open", document.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  SetActiveWindow(host.GetMainWindowHandle());
  CompleteInstruction();
  return 1;
}
