/*
 * Stands in for a few desktop services on top of the registry store folder: a Windows directory, a
 * user profile file, the wallpaper setting and file times. Profile writes read the whole win.ini,
 * change one line in memory and write the file out again; reads parse it afresh on each call. The
 * wallpaper is only remembered in memory, under its own mutex, for RequestedWallpaper to return.
 */
#include "platform/api/Desktop.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/api/Path.h"
#include "platform/api/Profile.h"
#include "platform/api/Registry.h"

namespace {

std::mutex g_wallpaperMutex;
std::string g_wallpaper;

std::string ProfilePath() { return RegistryStoreFolder() + "/win.ini"; }

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Text after the closing bracket is ignored, but the opening one must be the first character of
// the line.
bool IsSection(const std::string& line, const char* section) {
  return line.size() >= 2 && line.front() == '[' && line.find(']') != std::string::npos &&
         EqualNoCase(line.substr(1, line.find(']') - 1), section);
}

// Blanks before the equals sign do not count, so "Name =" matches "Name"; blanks at the start of
// the line do.
bool IsKey(const std::string& line, const char* key) {
  const size_t equals = line.find('=');
  if (equals == std::string::npos) return false;
  std::string name = line.substr(0, equals);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
  return EqualNoCase(name, key);
}

}  // namespace

UINT GetWindowsDirectoryA(char* buffer, UINT size) {
  const std::string folder = RegistryStoreFolder() + "/windows";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  // Too small or no buffer returns the size needed with the terminator; success returns the length
  // without it. A size equal to the length is therefore still too small.
  if (!buffer || size <= folder.size()) return static_cast<UINT>(folder.size() + 1);
  std::memcpy(buffer, folder.c_str(), folder.size() + 1);
  return static_cast<UINT>(folder.size());
}

BOOL WriteProfileStringA(const char* section, const char* key, const char* value) {
  if (!section || !key) return FALSE;
  std::vector<std::string> lines;
  std::istringstream in(ReadWhole(ProfilePath()));
  for (std::string line; std::getline(in, line);) {
    // Lines are kept without their carriage return because the write below adds one to each.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  const std::string entry = std::string(key) + "=" + (value ? value : "");
  size_t at = 0;
  while (at < lines.size() && !IsSection(lines[at], section)) ++at;
  if (at == lines.size()) {
    lines.push_back(std::string("[") + section + "]");
    lines.push_back(entry);
  } else {
    // The section ends at the next line starting with a bracket or at the end of the file, so a
    // key of the same name in another section is not touched. With [A] at 0, a key at 1 and [B] at
    // 2, a new key for A goes in at 2, pushing [B] down.
    size_t end = at + 1;
    while (end < lines.size() && !(lines[end].size() && lines[end][0] == '[')) ++end;
    size_t found = at + 1;
    while (found < end && !IsKey(lines[found], key)) ++found;
    if (found < end) lines[found] = entry;
    else lines.insert(lines.begin() + static_cast<long>(end), entry);
  }
  ::mkdir(RegistryStoreFolder().c_str(), 0700);
  // Opening truncates the file, so its old content must already be in the lines by now.
  std::ofstream out(ProfilePath(), std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) out << line << "\r\n";
  return out.good() ? TRUE : FALSE;
}

std::string ReadUserProfileValue(const char* section, const char* key) {
  return FindProfileValue(ReadWhole(ProfilePath()), section, key).value_or("");
}

BOOL SystemParametersInfoA(UINT action, UINT, void* value, UINT) {
  if (action != SPI_SETDESKWALLPAPER || !value) return FALSE;
  std::lock_guard<std::mutex> lock(g_wallpaperMutex);
  // Copied into a string, so the caller's buffer need not outlive the call.
  g_wallpaper = static_cast<const char*>(value);
  return TRUE;
}

std::string RequestedWallpaper() {
  std::lock_guard<std::mutex> lock(g_wallpaperMutex);
  return g_wallpaper;
}

bool GetFileLastWriteTime(const char* systemPath, std::uint64_t* time) {
  struct stat info;
  // Folders and other things that are not regular files count as missing.
  if (!systemPath || ::stat(ToHostPath(systemPath).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // Nanoseconds since the Unix epoch. A caller that passes null only learns whether the file
  // exists.
  if (time) *time = static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000000000ull + static_cast<std::uint64_t>(info.st_mtim.tv_nsec);
  return true;
}
