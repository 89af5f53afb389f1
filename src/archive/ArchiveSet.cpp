/*
 * Opens the numbered archives of one base name and answers lookups from the last slot to the
 * first. Build fills the slots, Find makes the archive that has the item current, and Read, Seek,
 * GetLength and CloseItem go to that archive. OpenHandle records its archive in a separate
 * pointer, so it does not disturb the current item. Both pointers refer to objects that the
 * archives vector owns.
 */
#include "archive/ArchiveSet.h"

#include "archive/ArchiveMessages.h"
#include "data/LanguageTable.h"
#include "platform/api/Path.h"

namespace {

// A scan gives up after this many numbers even when every one exists.
constexpr int kMaxNumberedNames = 10000;

std::string CandidateName(const std::string& base, int number, const char* suffix) {
  return (number == 0 ? base : base + std::to_string(number)) + suffix;
}

}  // namespace

bool CArchiveSet::Build(const char* folder, const char* base) {
  Clear();
  const std::string folderText = folder ? folder : "";
  const std::string baseText = base ? base : "";
  const char* suffix = LanguageSuffix(g_language);
  const int plain = CountNames(folderText, baseText, "");
  const int suffixed = CountNames(folderText, baseText, suffix);
  // The plain group comes first: 3 plain and 2 suffixed names take slots 0 to 2 and 3 to 4.
  count = plain + suffixed;
  if (count == 0) return true;
  archives.resize(static_cast<std::size_t>(count));
  OpenNames(folderText, baseText, "", 0, plain);
  OpenNames(folderText, baseText, suffix, plain, suffixed);
  return true;
}

// Counts up to the first gap: base, base1 and base3 give 2, and a missing base gives 0.
int CArchiveSet::CountNames(const std::string& folder, const std::string& base, const char* suffix) {
  int names = 0;
  while (names < kMaxNumberedNames && !FindMatchingEntries(folder + CandidateName(base, names, suffix)).empty()) {
    ++names;
  }
  return names;
}

void CArchiveSet::OpenNames(const std::string& folder, const std::string& base, const char* suffix, int first,
                            int names) {
  for (int number = 0; number < names; ++number) {
    auto archive = std::make_unique<CArchiveFile>();
    // A damaged or vanished archive ends its group; the slots after it stay empty.
    if (!archive->Open(folder.c_str(), CandidateName(base, number, suffix).c_str())) return;
    archives[static_cast<std::size_t>(first + number)] = std::move(archive);
  }
}

CFile* CArchiveSet::Find(const char* name, bool quiet) {
  for (auto it = archives.rbegin(); it != archives.rend(); ++it) {
    if (!*it) continue;
    // Asked quietly, so a miss in one archive shows no box while another may still have the item.
    if (CFile* found = (*it)->Find(name, true)) {
      current = it->get();
      return found;
    }
  }
  if (!quiet) ShowFailToOpenBox(name);
  return nullptr;
}

void CArchiveSet::CloseItem() {
  if (current) current->CloseItem();
  current = nullptr;
}

UINT CArchiveSet::Read(void* buffer, UINT bytes) { return current ? current->Read(buffer, bytes) : 0; }

LONG CArchiveSet::GetLength() { return current ? current->GetLength() : -1; }

LONGLONG CArchiveSet::Seek(LONGLONG delta) { return current ? current->Seek(delta) : -1; }

HANDLE CArchiveSet::OpenHandle(const char* name) {
  for (auto it = archives.rbegin(); it != archives.rend(); ++it) {
    if (!*it) continue;
    HANDLE handle = (*it)->OpenHandle(name);
    if (handle != INVALID_HANDLE_VALUE) {
      handleArchive = it->get();
      return handle;
    }
  }
  return INVALID_HANDLE_VALUE;
}

// A failed search goes through every archive, and each clears its handleEntry, so the size then
// reads 0.
DWORD CArchiveSet::GetHandleItemSize() const { return handleArchive ? handleArchive->handleEntry.size : 0; }

void CArchiveSet::Clear() {
  // Both point into archives and would dangle once it is emptied.
  current = nullptr;
  handleArchive = nullptr;
  archives.clear();
  count = 0;
}
