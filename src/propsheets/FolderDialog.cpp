/*
 * Lets the player pick a folder from a list of subfolders, or takes one directly by name. current_
 * holds the folder on show and ends in a separator, so names and patterns can be appended to it.
 * BrowseFolder sets it before the dialog runs, ShowFolder updates it, and the caller's path
 * receives it on OK.
 */
#include "propsheets/FolderDialog.h"

#include "data/ResourceIds.h"
#include "platform/api/CodePage.h"
#include "platform/api/Path.h"
#include "propsheets/SheetTemplates.h"

namespace {

UINT PickerTemplate() {
  // Runs while the base class argument is evaluated, so the templates are registered before
  // CDialog gets the id.
  RegisterSheetTemplates();
  return DialogResourceId(kDialogFolderPicker);
}

std::string WithSeparator(std::string folder) {
  if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) folder += '\\';
  return folder;
}

// The path itself when it is a folder, else its nearest existing parent.
std::string NearestFolder(std::string path) {
  while (!path.empty() && !PathIsDirectory(path)) {
    // The search starts before a trailing separator, which would otherwise be found again and
    // again: "/a/b/" is searched from index 3, cut at 2 and becomes "/a/".
    const size_t cut = path.find_last_of("\\/", path.size() > 1 ? path.size() - 2 : 0);
    if (cut == std::string::npos) return ".\\";
    path.resize(cut + 1);
  }
  return path.empty() ? ".\\" : path;
}

}  // namespace

CFolderDialog::CFolderDialog(void*) : CDialog(PickerTemplate()) {}

INT_PTR CFolderDialog::BrowseFolder(std::string& path) {
  current_ = WithSeparator(NearestFolder(path));
  const INT_PTR result = DoModal();
  // Any other result leaves the caller's path as it was.
  if (result == IDOK) path = current_;
  return result;
}

BOOL CFolderDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CComboBox drives;
  drives.Attach(this, kDriveList);
  drives.AddString("/");
  drives.SetCurSel(0);
  ShowFolder(current_);
  return TRUE;
}

void CFolderDialog::ShowFolder(const std::string& folder) {
  current_ = WithSeparator(folder);
  SetDlgItemText(kCurrentFolder, current_.c_str());
  CListBox list;
  list.Attach(this, kFolderList);
  list.ResetContent();
  list.AddString("..");
  for (const FoundEntry& entry : FindMatchingEntries(current_ + "*"))
    if (entry.isDirectory) list.AddString(entry.name.c_str());
}

bool CFolderDialog::OnControlNotify(WORD id, WORD code) {
  if (id != kFolderList || code != LBN_DBLCLK) return false;
  CListBox list;
  list.Attach(this, kFolderList);
  const std::string name = list.GetText(list.GetCurSel());
  if (name == "..") ShowFolder(NearestFolder(current_.substr(0, current_.size() - 1)));
  else if (!name.empty()) ShowFolder(current_ + name);
  return true;
}

// OK always ends the picker, with the folder shown.
void CFolderDialog::OnOK() {
  CDialog::OnOK();
  EndDialog(IDOK);
}

// An empty result means success; otherwise it is the message, and current_ stays unchanged. The
// name arrives as UTF-8 and is converted to the text code page before the check.
std::string CFolderDialog::ChooseFolder(const std::string& folder) {
  const std::string path = ConvertFromUtf8(GetTextCodePage(), folder);
  if (!PathIsDirectory(path)) return "no folder " + folder;
  current_ = WithSeparator(path);
  OnOK();
  return {};
}
