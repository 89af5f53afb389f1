// The voice-name lists: prefixes of voice file names, one list per
// character, and the characters' voice switches in the settings block.
#include <cstring>

#include "save/SystemSaveFile.h"
#include "ui/message/MessageWindow.h"
#include "ui/message/MessageWindowHost.h"

namespace {

constexpr BYTE kVoiceOn = 2;
constexpr int kTextOnlyMode = 2;

bool VoiceSwitchOn(int character) { return (g_systemSaveFile.GetVoiceSwitch(character) & kVoiceOn) != 0; }

}  // namespace

void CMessageWindow::AddVoicePrefix(int list, const char* prefix) {
  if (!prefix || list < 0 || list >= kVoiceListCount) return;
  std::unique_ptr<VoicePrefix>* end = &voiceLists[list];
  while (*end) end = &(*end)->next;
  *end = std::make_unique<VoicePrefix>();
  (*end)->prefix = prefix;
}

void CMessageWindow::FreeVoicePrefixes(int list) {
  if (list < 0 || list >= kVoiceListCount) return;
  // Unlinked one by one, so a long list does not recurse.
  std::unique_ptr<VoicePrefix> node = std::move(voiceLists[list]);
  while (node) node = std::move(node->next);
}

bool CMessageWindow::IsVoiceEnabled(const char* name) const {
  if (!name || IsSkipping() || MessageHost().Switches().messageMode == kTextOnlyMode) return false;
  const std::size_t length = std::strlen(name);
  bool matched = false;
  for (int list = 0; list < kVoiceListCount; ++list) {
    for (const VoicePrefix* node = voiceLists[list].get(); node; node = node->next.get()) {
      const std::string& prefix = node->prefix;
      // An empty or too long prefix ends this list's search.
      if (prefix.empty() || prefix.size() > length) break;
      if (std::memcmp(prefix.data(), name, prefix.size()) != 0) continue;
      matched = true;
      if (VoiceSwitchOn(list)) return true;
    }
  }
  return !matched && VoiceSwitchOn(defaultVoiceCharacter);
}
