/*
 * Brings the game up and takes it down around one settings object. The constructor settles the
 * program folder and the language, since texts, fonts and later message boxes depend on them.
 * InitInstance then reads GAME.SUF, takes the single-instance lock, registers the window class,
 * checks the display and hands over to the installed window hooks; a failed step ends the start.
 * ExitInstance saves the user settings before the window is deleted. The free functions for
 * profile keys, list splitting and language choice work without an application object.
 */
#include "app/GameApp.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "data/ResourceIds.h"
#include "graphics/PixelBlend.h"
#include "platform/api/Clock.h"
#include "platform/api/CodePage.h"
#include "platform/api/MessageBox.h"
#include "platform/api/Path.h"
#include "platform/api/Profile.h"
#include "platform/api/ProgramFolder.h"
#include "platform/api/Random.h"
#include "platform/api/Registry.h"
#include "platform/api/Window.h"
#include "sound/MidiSequencer.h"
#include "sound/MixerVolume.h"

CGameApp* g_gameApp = nullptr;
CInstanceLock g_instanceMutex;
int g_textMeasureMode = 0;

namespace {

constexpr char kSection[] = "StartUpInfo";
constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;

// The size includes the terminator, so a value is cut to size - 1 characters; the resize to the
// returned length then drops the unused zero bytes.
std::string ReadKey(const std::string& configPath, const char* key, const char* defaultValue, DWORD size) {
  std::string buffer(size, '\0');
  buffer.resize(ReadStartUpString(key, defaultValue, buffer.data(), size, configPath.c_str()));
  return buffer;
}

std::string ReadTitle(const std::string& configPath) { return ReadKey(configPath, "TITLE", "NoTitle", 256); }

// Language codes as GAME.SUF writes them, in language order.
int LanguageOfCode(const char* code) {
  // The index in this array is the language number returned, so the order must stay that of the
  // kLanguage constants.
  static const char* const kCodes[kLanguageCount] = {"JP", "US", "KR", "TW"};
  for (int language = 0; language < kLanguageCount; ++language)
    if (code && EqualNoCase(code, kCodes[language])) return language;
  return -1;
}

bool IsSeparator(char c) { return c == ',' || c == ';' || c == '/'; }
bool IsBlankByte(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Returns 0 for a character that opens nothing, which SplitList takes as the sign of an unquoted
// token.
char ClosingOf(char opening) {
  switch (opening) {
    case '"': return '"';
    case '\'': return '\'';
    case '[': return ']';
    case '(': return ')';
    case '{': return '}';
    case '<': return '>';
    default: return 0;
  }
}

// Steps over one character of the multibyte code page (a lead and trail byte
// pair counts as one).
char* NextChar(char* p) { return p + CharLengthIn(GetMultibyteCodePage(), p); }

// Its pointers stay null until SetMainWindowHooks is called; without a create hook InitInstance
// returns FALSE.
MainWindowHooks g_mainWindowHooks;

}  // namespace

void SetMainWindowHooks(const MainWindowHooks& hooks) { g_mainWindowHooks = hooks; }

DWORD ReadStartUpString(const char* key, const char* defaultValue, char* buffer, DWORD size, const char* filePath) {
  return GetPrivateProfileStringA(kSection, key, defaultValue, buffer, size, filePath);
}

// Goes through the same ReadTitle as ReadStartUpConfig, so default and length limit agree and the
// name matches the lock a running copy holds.
std::string ReadGameTitle() { return ReadTitle(GetProgramDirectory() + "GAME.SUF"); }

// Turns "/games/one" into "\games\one\"; an empty folder becomes a single backslash, so a file
// name can be appended directly.
std::string GetProgramDirectory() {
  std::string folder = GetProgramFolder();
  for (char& c : folder)
    if (c == '/') c = '\\';
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

// The tokens point into text, which is overwritten with terminators, so the buffer must outlive
// them. For example, JP,,"US KR" ;TW gives JP, null, US KR and TW. A separator at the very end
// adds no empty token, and a null text gives 0.
int SplitList(char** tokens, int maxCount, char* text) {
  for (int i = 0; i < maxCount; ++i) tokens[i] = nullptr;
  int count = 0;
  bool afterToken = false;  // a token ended by a blank or a closing character
  char* p = text;
  while (p && *p && count < maxCount) {
    if (IsBlankByte(*p)) {
      ++p;
      continue;
    }
    if (IsSeparator(*p)) {
      // A separator right after a blank or closing character belongs to the token already stored;
      // otherwise nothing stood before it and an empty token is counted.
      if (!afterToken) tokens[count++] = nullptr;
      afterToken = false;
      ++p;
      continue;
    }
    const char closing = ClosingOf(*p);
    char* start = closing ? p + 1 : p;
    // The scan moves by whole characters because a trail byte in a multibyte code page can have
    // the value of a bracket and would end the token early.
    p = start;
    while (*p && (closing ? *p != closing : !IsSeparator(*p) && !IsBlankByte(*p))) p = NextChar(p);
    tokens[count++] = start;
    afterToken = closing || (*p && IsBlankByte(*p));
    if (*p) *p++ = '\0';
  }
  return count;
}

int DetectLanguage(const char* configPath) {
  char buffer[256];
  ReadStartUpString("LANGUAGE", "", buffer, sizeof buffer, configPath);
  // A recognised LANGUAGE value wins outright; SUPPORT and the code page matter only when it is
  // absent or unknown.
  const int named = LanguageOfCode(buffer);
  if (named >= 0) return named;

  ReadStartUpString("SUPPORT", "", buffer, sizeof buffer, configPath);
  char* tokens[16];
  const int count = SplitList(tokens, 16, buffer);
  bool supported[kLanguageCount] = {};
  int firstListed = -1;
  for (int i = 0; i < count; ++i) {
    // Empty tokens arrive as null and give -1, so they are skipped like unknown codes.
    const int language = LanguageOfCode(tokens[i]);
    if (language < 0) continue;
    supported[language] = true;
    if (firstListed < 0) firstListed = language;
  }
  const UINT codePage = GetACP();
  if (codePage == CP_JAPANESE && supported[kLanguageJapanese]) return kLanguageJapanese;
  if (codePage == CP_KOREAN && supported[kLanguageKorean]) return kLanguageKorean;
  if (codePage == CP_CHINESE_TRADITIONAL && supported[kLanguageChinese]) return kLanguageChinese;
  const bool otherCodePage =
      codePage != CP_JAPANESE && codePage != CP_KOREAN && codePage != CP_CHINESE_TRADITIONAL;
  if (otherCodePage && supported[kLanguageEnglish]) return kLanguageEnglish;
  // Reached when the code page's own language is not listed. With SUPPORT=KR,US on a Japanese
  // system the result is Korean, the first listed, and not English.
  return firstListed >= 0 ? firstListed : kLanguageEnglish;
}

bool HasMmx() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("mmx");
#else
  return false;
#endif
}

// Returns the previous mode so that a caller can put it back afterwards.
int SetCellTextMeasure(int mode) {
  const int previous = g_textMeasureMode;
  g_textMeasureMode = mode;
  return previous;
}

CGameApp::CGameApp() {
  g_gameApp = this;
  g_appSettings = this;
  cdDrive = -1;
  // Must come before DetectLanguage, because ConfigPath is built from programDir.
  programDir.Assign(GetProgramDirectory().c_str());
  musicType = 1;
  logEnabled = 1;
  rightClickHides = 1;

  g_language = DetectLanguage(ConfigPath().c_str());
  g_textMeasureMode = 0;
  SetLanguageResourceIds(g_language);
  LoadLanguageTable(g_language);
  // The layer shows the program's own texts in the language's code page.
  SetTextCodePage(g_languageTable.codePage);
  for (int language = 0; language < kLanguageCount; ++language) SetFontRecord(language);

  voiceTestCount = 7;
  fullScreen = 1;
  SeedRandom(timeGetTime());
  voiceAvailable = 1;
  voicePercent = musicPercent = sePercent = 100;
}

CGameApp::~CGameApp() {
  // Cleared only while it still points here, so destroying this object does not wipe the pointer
  // of another one.
  if (g_gameApp == this) g_gameApp = nullptr;
  if (g_appSettings == this) g_appSettings = nullptr;
}

BOOL CGameApp::InitInstance() {
  instance = AfxGetInstanceHandle();
  hasMmx = HasMmx() ? 1 : 0;
  // The pixel kernels take their vectorised paths only where the processor test allows.
  blend::SetVectorPaths(hasMmx != 0);
  // From here on every ".\\" folder is the program folder.
  SetCurrentDirectoryA(programDir.c_str());
  // Has to precede the lock and the class registration, as both names are made from the title read
  // here.
  ReadStartUpConfig();
  if (CheckSingleInstance(title.c_str(), true)) return FALSE;
  className = "StoryLathe:" + title;
  if (!RegisterGameWindowClass()) return FALSE;
  if (!CheckDisplay()) return FALSE;
  return g_mainWindowHooks.create && g_mainWindowHooks.create(*this);
}

int CGameApp::ExitInstance() {
  WriteUserSettings();
  if (g_mainWindowHooks.deleteMainWindow) g_mainWindowHooks.deleteMainWindow(*this);
  SetMainWnd(nullptr);
  // Released after the main window is deleted, so another copy cannot take the lock while this one
  // is still closing its window.
  g_instanceMutex.Release();
  if (g_mainWindowHooks.deleteKeyStateMap) g_mainWindowHooks.deleteKeyStateMap(*this);
  return CWinApp::ExitInstance();
}

bool CGameApp::RegisterGameWindowClass() {
  WNDCLASSA windowClass;
  // A class that is already registered counts as success, since registering the same name again
  // would fail.
  if (GetClassInfoA(instance, className.c_str(), &windowClass)) return true;
  windowClass = WNDCLASSA{};
  windowClass.style = CS_BYTEALIGNWINDOW;
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = instance;
  windowClass.hIcon = icon;
  windowClass.lpszClassName = className.c_str();
  return RegisterClassA(&windowClass) != 0;
}

std::string CGameApp::ConfigPath() const { return std::string(programDir.c_str()) + "GAME.SUF"; }

void CGameApp::GetConfigPath(char* buffer, int size) const {
  if (!buffer || size <= 0) return;
  const std::string path = ConfigPath();
  // The check above guarantees size is at least 1, so size - 1 cannot turn into a huge unsigned
  // value.
  const size_t copied = std::min(path.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, path.data(), copied);
  buffer[copied] = '\0';
}

const FontRecord* CGameApp::GetFontRecord(int language) const {
  return language >= 0 && language < kLanguageCount ? &fontRecords[language] : nullptr;
}

bool CGameApp::SetFontRecord(int language) {
  // The range test comes first and keeps the array index valid.
  return language >= 0 && language < kLanguageCount && FillFontRecord(language, fontRecords[language]);
}

BOOL CGameApp::ReadStartUpConfig() {
  const std::string path = ConfigPath();
  ReadRegistryPath(path);
  iconFile = ReadKey(path, "ICON", "", 32);
  helpFile = ReadKey(path, "HELP", "", 32);
  title = ReadTitle(path);
  // The framework's own boxes are captioned with the title.
  SetAppName(title);
  ReadMusicType(path);

  saveDir = dataDir = voiceDir = ".\\";
  scenarioBase = "ISF";
  graphicsBase = "PXD";
  midiBase = "MIDI";
  musicBase = "WMSC";
  seBase = "SE";
  voiceBase = "VOICE";
  dataBase = "DATA";
  startScenario = "START";

  // Centres the frame, then shifts it slightly left and up: a 1920 x 1080 screen gives 558 and
  // 230.
  windowX = (GetSystemMetrics(SM_CXSCREEN) - kFrameWidth) / 2 - 2;
  windowY = (GetSystemMetrics(SM_CYSCREEN) - kFrameHeight) / 2 - 10;

  messageMode = 0;
  musicOn = seOn = voiceOn = 1;
  textRadioAllowed = voiceRadioAllowed = textVoiceRadioAllowed = speedControlAllowed = voiceTestAllowed =
      seTestAllowed = textOn = voiceControlsAllowed = seControlsAllowed = musicControlsAllowed = clickEndsSkip = 1;
  // Provisional; CheckDisplay decides the value from the screen size later in the start.
  fullScreen = 0;
  // Depends on musicType, so ReadMusicType must have run.
  SetStartUpVolumes();
  textSpeed = 3;
  if (!HasVoiceArchive()) {
    voiceDir = dataDir;
    voiceOn = 0;
    voiceAvailable = 0;
  }
  return 1;
}

// Both COMPANY and KEY are needed. If either is empty the path stays empty, and WriteUserSettings
// then writes nothing.
void CGameApp::ReadRegistryPath(const std::string& configPath) {
  const std::string company = ReadKey(configPath, "COMPANY", "", 260);
  if (company.empty()) {
    registryPath.Assign("");
    return;
  }
  const std::string key = ReadKey(configPath, "KEY", "", 260);
  if (key.empty()) {
    registryPath.Assign("");
    return;
  }
  std::string path = "SOFTWARE\\" + company;
  if (path.back() != '\\') path += '\\';
  registryPath.Assign((path + key).c_str());
}

void CGameApp::ReadMusicType(const std::string& configPath) {
  // The lowest set bit of the three wins: 6 gives 2. A value without any of them, or text that is
  // not a number, gives 1.
  const int bits = std::atoi(ReadKey(configPath, "BGMTYPE", "0", 32).c_str());
  if (bits & 1) musicType = 1;
  else if (bits & 2) musicType = 2;
  else if (bits & 4) musicType = 4;
  else musicType = 1;
}

void CGameApp::SetStartUpVolumes() {
  voiceVolume = musicVolume = seVolume = 128;
  // Without MIDI output a MIDI game's music level is the system's wave level.
  CMidiSequencer probe;
  CMixerVolume mixer;
  if (musicType == 1 && !probe.mapperOpened) musicVolume = mixer.GetSavedLevel(CMixerVolume::kWaveLine);
}

bool CGameApp::CheckSingleInstance(const char* name, bool bringForward) {
  // Only HeldElsewhere stops the start; with any other result it goes on.
  if (g_instanceMutex.Acquire(name ? name : "") != CInstanceLock::Result::HeldElsewhere) return false;
  if (bringForward) RequestRaise(name ? name : "");
  return true;
}

bool CGameApp::FindFullScreenMode(int bitsPerPixel) {
  DEVMODEA current{};
  const bool haveCurrent = EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &current);
  // The refresh rate must match only if the current mode is known and at least 800 x 600. A 1920 x
  // 1080 desktop at 60 Hz therefore accepts just 60 Hz modes, while a 640 x 480 one accepts any
  // rate.
  const bool wantRefresh = haveCurrent && current.dmPelsWidth >= kFrameWidth && current.dmPelsHeight >= kFrameHeight;
  for (DWORD mode = 0; EnumDisplaySettingsA(nullptr, mode, &displayMode); ++mode) {
    if (displayMode.dmPelsWidth == kFrameWidth && displayMode.dmPelsHeight == kFrameHeight &&
        displayMode.dmBitsPerPel == static_cast<DWORD>(bitsPerPixel) &&
        (!wantRefresh || displayMode.dmDisplayFrequency == current.dmDisplayFrequency))
      return true;
  }
  return false;
}

bool CGameApp::CheckDisplay() {
  const int depth = GetDesktopBitsPerPixel();
  if (depth < 16) {
    MessageBoxA(nullptr, g_languageTable.colourDepthTooLow, g_languageTable.warningCaption, MB_ICONWARNING);
    return false;
  }
  displayBits = FindFullScreenMode(depth) ? 1 : 0;
  // Bit 2 needs a screen larger in both directions: 1024 x 768 starts in a window, but 1280 x 600
  // starts full screen.
  if (GetSystemMetrics(SM_CXSCREEN) > kFrameWidth && GetSystemMetrics(SM_CYSCREEN) > kFrameHeight) displayBits |= 2;
  fullScreen = (displayBits & 2) ? 0 : 1;
  return true;
}

void CGameApp::WriteUserSettings() {
  if (registryPath.empty()) return;
  HKEY key = nullptr;
  // Opens the key without creating it, so nothing is saved when the key does not exist.
  if (RegOpenKeyExA(HKEY_CURRENT_USER, registryPath.c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS) return;
  BYTE position[8];
  for (int i = 0; i < 4; ++i) {
    // Stored lowest byte first whatever the processor's byte order: 558 becomes 2E 02 00 00. The
    // unsigned cast keeps the bit pattern of negative positions.
    position[i] = static_cast<BYTE>(static_cast<DWORD>(windowX) >> (8 * i));
    position[4 + i] = static_cast<BYTE>(static_cast<DWORD>(windowY) >> (8 * i));
  }
  // A setting is identified by its offset alone, so reordering these bytes would change the
  // meaning of values already stored.
  const BYTE setup[10] = {
      static_cast<BYTE>(fullScreen ? 1 : 0), 0, static_cast<BYTE>(voiceOn), static_cast<BYTE>(seOn),
      static_cast<BYTE>(musicOn), voiceVolume, seVolume, musicVolume, textSpeed, static_cast<BYTE>(textOn)};
  RegSetValueExA(key, "WndPos", 0, REG_BINARY, position, sizeof position);
  RegSetValueExA(key, "UserSetup", 0, REG_BINARY, setup, sizeof setup);
  RegCloseKey(key);
}
