// The folder picker: a list of the folders below the current one and the
// drive list, whose only drive is the file system's root. OK ends it with
// the folder the player opened. The desktop shows it as its own folder
// chooser.
#pragma once

#include <string>

#include "platform/api/Dialog.h"

class CFolderDialog : public CDialog {
 public:
  static constexpr int kCurrentFolder = 1088, kFolderList = 1121, kDriveList = 1137;

  explicit CFolderDialog(void* parent = nullptr);

  // Starts at the nearest existing folder of the path; on IDOK the path
  // becomes the chosen folder. Returns the modal result.
  virtual INT_PTR BrowseFolder(std::string& path);
  BOOL OnInitDialog() override;
  void OnOK() override;
  bool OnControlNotify(WORD id, WORD code) override;
  bool IsFolderPicker() const override { return true; }
  const std::string& CurrentFolder() const { return current_; }

 protected:
  std::string ChooseFolder(const std::string& folder) override;

 private:
  void ShowFolder(const std::string& folder);

  std::string current_;
};
