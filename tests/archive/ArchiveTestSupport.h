// What the archive tests share: a game folder with the language and its
// string table set, message boxes recorded instead of shown, and items that
// carry their own name as data.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/ArchiveLayout.h"
#include "data/LanguageTable.h"
#include "data/ResourceIds.h"
#include "lib/ArchiveWriter.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/TempFolder.h"

class ArchiveTest : public ::testing::Test {
 protected:
  ArchiveTest() : savedLanguage_(g_language) {
    platform_.MessageBoxes().SetOutput(nullptr);
    UseLanguage(kLanguageJapanese);
  }
  ~ArchiveTest() override { UseLanguage(savedLanguage_); }

  void UseLanguage(int language) {
    g_language = language;
    SetLanguageResourceIds(language);
  }

  // Data that tells the items apart: "<archive>:<name>".
  static std::vector<ArchiveItem> Items(const std::string& archive, const std::vector<std::string>& names) {
    std::vector<ArchiveItem> items;
    for (const std::string& name : names) {
      const std::string data = archive + ":" + name;
      items.push_back({name, std::vector<BYTE>(data.begin(), data.end())});
    }
    return items;
  }

  void Write(const std::string& name, int kind, const std::vector<ArchiveItem>& items) const {
    WriteArchive(folder_.path() / name, kind, items);
  }

  const std::vector<CHeadlessMessageBoxes::Record>& Boxes() { return platform_.MessageBoxes().Records(); }

  TempFolder folder_;

 private:
  CHeadlessPlatform platform_;
  int savedLanguage_;
};

inline const char* KindName(int kind) {
  return kind == archive_layout::kFolder ? "folder" : kind == archive_layout::kUnsigned ? "unsigned" : "signed";
}
