/*
 * Takes a copy of the screen, lets the player settle a file name, and writes the picture as a BMP
 * that can also become the wallpaper. Each destination button goes through ProposeName, which
 * fills the name box; that box is what OnOK reads in the end. chosenPath remembers the name for
 * the player's own folder, so a switch between destinations can come back to it. OnOK composes the
 * mark onto the capture, writes the file and only then sets the wallpaper.
 */
#include "propsheets/ScreenSaveDialog.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "data/LanguageTable.h"
#include "data/ResourceIds.h"
#include "graphics/GraphicsArchiveSet.h"
#include "platform/api/Desktop.h"
#include "platform/api/File.h"
#include "platform/api/KeyState.h"
#include "propsheets/FolderDialog.h"
#include "propsheets/ScreenShotImage.h"
#include "propsheets/ScreenShotNames.h"
#include "propsheets/SheetTemplates.h"
#include "util/FileUtilities.h"
#include "util/RegistryKey.h"

namespace {

constexpr char kDesktopKey[] = "Control Panel\\Desktop";

UINT ScreenSaveTemplate() {
  RegisterSheetTemplates();
  return DialogResourceId(kDialogScreenSave);
}

std::string WithBackslash(std::string folder) {
  // An empty folder becomes a lone backslash.
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

// The drive and folder of a path: everything up to its last separator.
std::string FolderOf(const std::string& path) {
  // "C:\shots\a.bmp" gives "C:\shots\", and a bare file name gives an empty string.
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// The high bit says that the key is down; the low bit is only its toggle state.
bool KeyHeld(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

void WriteDesktopValue(const char* name, const std::string& value) {
  CRegistryKey key(HKEY_CURRENT_USER);
  key.WriteValueAt(kDesktopKey, name, reinterpret_cast<const BYTE*>(value.data()), static_cast<DWORD>(value.size()),
                   REG_SZ);
}

}  // namespace

// The dialog owns its copy of the surface, but only borrows the image set, which must outlive it.
CScreenSaveDialog::CScreenSaveDialog(void*, const char* folder, const CSurface* surface,
                                     const ScreenShotSettings& shot, CGraphicsArchiveSet* images)
    : CDialog(ScreenSaveTemplate()), capture(CopySurface(surface)), imageSet(images), settings(shot),
      gameFolder(WithBackslash(folder ? folder : "")) {}

std::string CScreenSaveDialog::NameBoxText() const {
  const DialogControl* box = FindControl(kNameBox);
  return box ? box->text.substr(0, 519) : std::string();
}

// No usable name empties the box.
void CScreenSaveDialog::ProposeName(const std::string& folder, bool editable) {
  SetDlgItemText(kNameBox, ChooseShotName(folder, settings).value_or("").c_str());
  CEdit box;
  box.Attach(this, kNameBox);
  // The name can be typed only for a folder of the player's choice; the other two destinations
  // show it read-only.
  box.SetReadOnly(editable ? FALSE : TRUE);
}

BOOL CScreenSaveDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckRadioButton(kWallpaper, kChooseFolder, kGameFolder);
  CheckRadioButton(kLowerLeft, kLowerRight, kLowerLeft);
  if (CDialogItem* reference = GetDlgItem(kReference)) reference->EnableWindow(FALSE);
  gameFolder = WithBackslash(gameFolder);
  ProposeName(gameFolder, false);
  chosenPath = NameBoxText();
  return TRUE;
}

bool CScreenSaveDialog::OnControlNotify(WORD id, WORD code) {
  if (id == kNameBox && code == EN_KILLFOCUS) {
    OnNameKillFocus();
    return true;
  }
  if (code != BN_CLICKED) return false;
  switch (id) {
    case kWallpaper: OnSaveAsWallpaper(); return true;
    case kGameFolder: OnSaveInGameFolder(); return true;
    case kChooseFolder: OnChooseFolder(); return true;
    case kReference: OnReference(); return true;
    default: return false;
  }
}

// Neither this handler nor OnSaveInGameFolder stores the proposal in chosenPath, so the player's
// own folder is not replaced by theirs.
void CScreenSaveDialog::OnSaveAsWallpaper() {
  if (CDialogItem* reference = GetDlgItem(kReference)) reference->EnableWindow(FALSE);
  char windows[520];
  GetWindowsDirectoryA(windows, sizeof windows);
  ProposeName(WithBackslash(windows), false);
}

void CScreenSaveDialog::OnSaveInGameFolder() {
  if (CDialogItem* reference = GetDlgItem(kReference)) reference->EnableWindow(FALSE);
  ProposeName(gameFolder, false);
}

void CScreenSaveDialog::OnChooseFolder() {
  if (CDialogItem* reference = GetDlgItem(kReference)) reference->EnableWindow(TRUE);
  // Only the folder of the remembered path is kept; the file name is proposed anew, and the result
  // becomes the remembered path.
  ProposeName(WithBackslash(FolderOf(chosenPath)), true);
  chosenPath = NameBoxText();
}

void CScreenSaveDialog::OnNameKillFocus() { chosenPath = NameBoxText(); }

void CScreenSaveDialog::OnReference() {
  CFolderDialog picker(this);
  std::string folder = NameBoxText();
  // On Cancel the name box and chosenPath stay as they were.
  if (picker.BrowseFolder(folder) != IDOK) return;
  ProposeName(WithBackslash(folder), true);
  chosenPath = NameBoxText();
}

bool CScreenSaveDialog::ConfirmOverwrite(const std::string& path) {
  const char* format = g_languageTable.captureFileExists ? g_languageTable.captureFileExists : "%s";
  // The format's own "%s" is counted too, so one path always fits: "%s" with a path of 10
  // characters gets 13 bytes and needs 11.
  std::vector<char> text(std::strlen(format) + path.size() + 1);
  std::snprintf(text.data(), text.size(), format, path.c_str());
  return MessageBox(text.data(), g_languageTable.overwriteCaption, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

void CScreenSaveDialog::OnOK() {
  const int corner = GetCheckedRadioButton(kLowerLeft, kLowerRight) == kLowerRight ? 1 : 0;
  // 259 characters and the terminator fill the usual Windows path limit of 260.
  const std::string path = NameBoxText().substr(0, 259);
  const bool wallpaper = IsDlgButtonChecked(kWallpaper) == BST_CHECKED;
  // A refused overwrite leaves the file alone but still closes the dialog, and with the wallpaper
  // destination the existing file becomes the wallpaper.
  if (FileExists(path.c_str()) && !ConfirmOverwrite(path)) {
    if (wallpaper) SetDesktopWallpaper(path);
    CDialog::OnOK();
    return;
  }
  std::unique_ptr<CSurface> mark, mask;
  // An empty name, or no image set, leaves the surface null, and ComposeMark is called with that
  // null.
  if (imageSet && settings.markName[0]) mark = imageSet->LoadImageByName(settings.markName, true);
  if (imageSet && settings.maskName[0]) mask = imageSet->LoadImageByName(settings.maskName, true);
  std::unique_ptr<CSurface> composed = ComposeMark(capture.get(), corner, mark.get(), mask.get());
  // A file that could not be written never becomes the wallpaper.
  if (WriteBmp(path, composed.get()) && wallpaper) SetDesktopWallpaper(path);
  CDialog::OnOK();
}

bool CScreenSaveDialog::WriteBmp(const std::string& path, const CSurface* surface) {
  if (!surface || !surface->Pixels() || path.empty()) return false;
  const std::vector<BYTE> bytes = EncodeBmp24(*surface);
  const std::string folder = FolderOf(path);
  // Opening with modeCreate makes a file but not its folders, so they are made first.
  if (!folder.empty()) MakeDirectories(folder.c_str());
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite)) return false;
  const bool written = file.Write(bytes.data(), static_cast<UINT>(bytes.size())) != FALSE;
  // Closed before the result is returned, because OnOK may hand the file to the desktop straight
  // away.
  file.Close();
  return written;
}

bool SetDesktopWallpaper(const std::string& path) {
  const bool c = KeyHeld('C') || KeyHeld('N'), t = KeyHeld('T'), s = KeyHeld('S');
  const char* tile = nullptr;
  const char* style = nullptr;
  // A style is set only when one letter group alone is held: C or N writes tile 0 and style 0, T
  // writes 1 and 0, S writes 0 and 2. With no key or a mix, the stored style stays.
  if (c && !t && !s) tile = "0", style = "0";
  else if (t && !c && !s) tile = "1", style = "0";
  else if (s && !c && !t) tile = "0", style = "2";
  // The style values go in before the wallpaper request below, since the desktop reads them when
  // it applies the picture.
  if (tile) {
    WriteProfileStringA("Desktop", "TileWallpaper", tile);
    WriteProfileStringA("Desktop", "WallpaperStyle", style);
    WriteDesktopValue("TileWallpaper", tile);
    WriteDesktopValue("WallpaperStyle", style);
  }
  WriteDesktopValue("Wallpaper", path);
  // The call takes a writable pointer, so it gets a zero-terminated copy of the path.
  std::vector<char> value(path.begin(), path.end());
  value.push_back('\0');
  return SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, value.data(), SPIF_SENDWININICHANGE) != FALSE;
}
