// The program's system save file opened in a fresh folder, closed again when
// the object goes away, with its bytes on disk at hand.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lib/savefile/SaveFileImage.h"
#include "save/SystemSaveFile.h"
#include "support/TempFolder.h"

// The SYSTEMTIME of a record as it lies in the file's bytes at `offset`.
inline savefile::Time SavedTimeAt(const std::vector<BYTE>& bytes, std::size_t offset) {
  savefile::Time time;
  WORD* fields[] = {&time.year, &time.month,  &time.dayOfWeek, &time.day,
                    &time.hour, &time.minute, &time.second,    &time.milliseconds};
  for (std::size_t k = 0; k < 8; ++k)
    *fields[k] = static_cast<WORD>(bytes.at(offset + 2 * k) | (bytes.at(offset + 2 * k + 1) << 8));
  return time;
}

class SaveFileFolder {
 public:
  SaveFileFolder() { Open(); }
  ~SaveFileFolder() { g_systemSaveFile.Close(); }
  SaveFileFolder(const SaveFileFolder&) = delete;
  SaveFileFolder& operator=(const SaveFileFolder&) = delete;

  void Open() { EXPECT_TRUE(g_systemSaveFile.Open((folder.SystemPath() + CSystemSaveFile::kFileName).c_str())); }
  // Closes the file, writes the image in its place and opens it again.
  void Replace(const savefile::SaveFileImage& image) {
    g_systemSaveFile.Close();
    image.WriteTo(HostPath());
    Open();
  }
  // The same with an image made by `build` from a new file's; returns the bytes now on disk.
  std::vector<BYTE> Replace(const std::function<void(savefile::SaveFileImage&)>& build) {
    savefile::SaveFileImage image;
    build(image);
    Replace(image);
    return OnDisk();
  }
  // Closes and opens again, as a second run of the game does.
  void Reopen() {
    g_systemSaveFile.Close();
    Open();
  }
  std::vector<BYTE> OnDisk() const { return savefile::ReadFileBytes(HostPath()); }
  std::string HostPath() const { return folder.str() + "/" + CSystemSaveFile::kFileName; }

  TempFolder folder;
};
