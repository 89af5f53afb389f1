/*
 * Shows ten slots of the system save file and writes or reads the chosen one. ReadSlotDirectory
 * copies the file's entries into offsets, times and infos, which are indexed by the slot number
 * that SlotOf makes from page and button; an offset of zero means no record. SelectSlot then
 * brings the frame, the info line and the thumbnail into line with one button, so the directory
 * has to be read before it. OK goes to Save or Load by mode, and a save is followed by a fresh
 * read of the directory.
 */
#include "propsheets/PPSaveLoadImg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/LanguageTable.h"
#include "graphics/LayerManager.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/GdiBitmap.h"
#include "platform/api/Raster.h"
#include "platform/api/TextOutput.h"
#include "platform/api/Window.h"
#include "propsheets/PageFont.h"
#include "propsheets/PropSheetHost.h"
#include "propsheets/SaveTimeText.h"
#include "save/FlagTable.h"
#include "save/VariableTable.h"

namespace {

constexpr int kRecordSlots = CSystemSaveFile::kSlotCount;

// Reads what the file holds of the range; the rest stays zero.
void ReadAvailable(ULONGLONG offset, std::span<BYTE> out) {
  // Zeroing comes first because a range may run past the end of the file: with 16 bytes wanted and
  // 10 left, the last 6 stay zero.
  std::fill(out.begin(), out.end(), BYTE{0});
  const ULONGLONG length = g_systemSaveFile.GetLength();
  if (offset >= length) return;
  const auto available = static_cast<std::size_t>(std::min<ULONGLONG>(out.size(), length - offset));
  g_systemSaveFile.ReadAt(offset, out.first(available));
}

// The first byte decides, since a string that starts with its terminator is empty.
bool HasText(const SaveInfoText& info) { return info[0] != 0; }

}  // namespace

CPPSaveLoadImg::CPPSaveLoadImg(UINT templateId) : CPropertyPage(templateId) {}

CPPSaveLoadImg::~CPPSaveLoadImg() {
  if (font) DeleteObject(font);
}

void CPPSaveLoadImg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, kThumbnailFrame, thumbnailFrame);
  DDX_Control(dx, kThumbnailButton, thumbnailButton);
  for (int i = 0; i < kSlotsPerPage; ++i) {
    DDX_Control(dx, kFirstFrame + i, slotFrames[static_cast<size_t>(i)]);
    DDX_Control(dx, kFirstRadio + i, slotRadios[static_cast<size_t>(i)]);
  }
  DDX_Control(dx, kInfoLine, infoLine);
}

BOOL CPPSaveLoadImg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The page owns this font for its whole life; the destructor deletes it.
  font = CreatePageFont();
  SetFont(font);
  FitThumbnailButton();
  for (int i = 0; i < kSlotsPerPage; ++i) {
    char caption[64];
    // Captions count from one across all pages: the first button of page index 1 is slot 10 and
    // reads "Data11" with the default format.
    std::snprintf(caption, sizeof caption, g_languageTable.saveSlotLabel ? g_languageTable.saveSlotLabel : "Data%02d",
                  SlotOf(i) + 1);
    slotRadios[static_cast<size_t>(i)].SetWindowText(caption);
  }
  ReadSlotDirectory();
  // A save page starts on its first slot, used or not. A load page starts on its first slot with a
  // record, and with none nothing is selected.
  int first = mode == kSavePage ? 0 : -1;
  for (int i = 0; i < kSlotsPerPage && first < 0; ++i)
    if (offsets[static_cast<size_t>(SlotOf(i))]) first = i;
  if (first >= 0) {
    SelectSlot(first);
    slotRadios[static_cast<size_t>(first)].SetCheck(BST_CHECKED);
  }
  return TRUE;
}

// The owner-drawn button keeps 4:3 inside its frame, centred.
void CPPSaveLoadImg::FitThumbnailButton() {
  RECT frame, button;
  thumbnailFrame.GetWindowRect(&frame);
  thumbnailButton.GetWindowRect(&button);
  const int frameWidth = frame.right - frame.left, frameHeight = frame.bottom - frame.top;
  int w = button.right - button.left;
  int h = w * 3 / 4;
  // The height follows from the width first: 200 wide gives 150 high. If that does not fit the
  // frame, the button's own height leads instead, so 120 high gives 160 wide. If that is too wide
  // as well, the button keeps its original width and the ratio is given up.
  if (h >= frameHeight) {
    h = button.bottom - button.top;
    w = h * 4 / 3;
    if (w >= frameWidth) w = button.right - button.left;
  }
  thumbnailButton.MoveWindow(frame.left + (frameWidth - w) / 2, frame.top + (frameHeight - h) / 2, w, h, TRUE);
}

// A record that does not lie in the file empties the whole list.
void CPPSaveLoadImg::ReadSlotDirectory() {
  offsets.fill(0);
  times.fill(SYSTEMTIME{});
  for (SaveInfoText& info : infos) info.fill(0);
  const ULONGLONG length = g_systemSaveFile.GetLength();
  if (!g_systemSaveFile.IsOpen() || length < g_systemSaveFile.GetDataStart()) return;
  for (int slot = 0; slot < kRecordSlots; ++slot) {
    const DWORD offset = g_systemSaveFile.GetEntry(slot);
    if (!offset) continue;
    // The sum is made in 64 bits, so an offset near the top of a DWORD cannot wrap to a small
    // number and pass the test.
    if (offset + ULONGLONG{kThumbnailBlockSize} > length) {
      offsets.fill(0);
      times.fill(SYSTEMTIME{});
      for (SaveInfoText& info : infos) info.fill(0);
      return;
    }
    std::array<BYTE, kSaveTimeSize> time{};
    ReadAvailable(offset, time);
    times[static_cast<size_t>(slot)] = ReadSystemTime(time);
    SaveInfoText& info = infos[static_cast<size_t>(slot)];
    ReadAvailable(offset + kRecordSaveInfoOffset, info);
    info.back() = 0;  // printed as a string
    // The offset is stored last, once the slot's time and text are in place, as it is what marks
    // the slot as used.
    offsets[static_cast<size_t>(slot)] = offset;
  }
}

void CPPSaveLoadImg::SelectSlot(int k) {
  // Choosing the current button again does nothing, so callers that need a redraw set selected to
  // -1 first.
  if (k < 0 || k >= kSlotsPerPage || k == selected) return;
  selected = k;
  for (int i = 0; i < kSlotsPerPage; ++i) slotFrames[static_cast<size_t>(i)].ShowWindow(i == k ? SW_SHOW : SW_HIDE);
  ShowSlotInfo(k);
  // A thumbnail that cannot be read makes the slot count as empty until the next directory read,
  // and OnDrawItem then draws the empty-slot text.
  if (!LoadThumbnail(k)) offsets[static_cast<size_t>(SlotOf(k))] = 0;
  thumbnailButton.Invalidate(TRUE);
}

void CPPSaveLoadImg::ChooseSlot(int k, bool modified) {
  SelectSlot(k);
  if (modified) SetModified(TRUE);
}

void CPPSaveLoadImg::ShowSlotInfo(int k) {
  const size_t g = static_cast<size_t>(SlotOf(k));
  std::string text;
  // Three cases: no record, a record whose text is empty, and a record with text.
  // ReadSlotDirectory ends the text with a zero, so it can be read as a string here.
  if (!offsets[g]) text = " --- No Data --- ";
  else if (!HasText(infos[g])) text = " *** No Info *** ";
  else text = " " + std::string(reinterpret_cast<const char*>(infos[g].data())) + " ";
  infoLine.SetWindowText(text.c_str());
}

bool CPPSaveLoadImg::LoadThumbnail(int k) {
  // The old picture goes first, so a failed read leaves an empty buffer and not the previous
  // slot's thumbnail.
  thumbnail.clear();
  const DWORD offset = offsets[static_cast<size_t>(SlotOf(k))];
  if (!offset) return false;
  std::vector<BYTE> block(kThumbnailBlockSize);
  if (!g_systemSaveFile.ReadAt(offset + kRecordThumbnailOffset, block)) return false;
  thumbnail = std::move(block);
  return true;
}

void CPPSaveLoadImg::EnableSlot(int i, bool enable) {
  if (i >= 0 && i < kSlotsPerPage) slotRadios[static_cast<size_t>(i)].EnableWindow(enable ? TRUE : FALSE);
}

BOOL CPPSaveLoadImg::OnSetActive() {
  ReadSlotDirectory();
  // Any slot can be saved to, but only one with a record can be loaded.
  for (int i = 0; i < kSlotsPerPage; ++i) EnableSlot(i, mode == kSavePage || offsets[static_cast<size_t>(SlotOf(i))]);
  for (int i = 0; i < kSlotsPerPage; ++i) ShowSlotInfo(i);
  if (selected >= 0 && selected < kSlotsPerPage) {
    const int again = selected;
    // The file may have changed while another page was in front. Forgetting the selection gets
    // past SelectSlot's early return, so the same slot's thumbnail is read again.
    selected = -1;
    SelectSlot(again);
  }
  if (mode == kLoadPage) SetModified(FALSE);
  return CPropertyPage::OnSetActive();
}

BOOL CPPSaveLoadImg::OnKillActive() {
  SetModified(FALSE);
  return CPropertyPage::OnKillActive();
}

bool CPPSaveLoadImg::OnControlNotify(WORD id, WORD code) {
  // Radio ids run in slot order, so id 1013 is button 3. A double click on the thumbnail counts as
  // OK.
  if (code == BN_CLICKED && id >= kFirstRadio && id < kFirstRadio + kSlotsPerPage) {
    ChooseSlot(id - kFirstRadio, true);
    return true;
  }
  if (code == BN_DOUBLECLICKED && id == kThumbnailButton) {
    OnOK();
    return true;
  }
  return false;
}

bool CPPSaveLoadImg::IsActivePage() const {
  const CPropertySheet* sheet = GetParentSheet();
  return sheet && sheet->GetActivePage() == this;
}

void CPPSaveLoadImg::OnOK() {
  // A page that is not in front, or has nothing selected, neither saves nor loads. A save page
  // still rereads the directory, and the refresh notification goes out in every case.
  const bool acts = IsActivePage() && selected >= 0 && selected < kSlotsPerPage;
  if (mode == kSavePage) {
    if (acts) Save(SlotOf(selected));
    RefreshAfterSave();
  } else if (mode == kLoadPage && acts) {
    Load(SlotOf(selected));
  }
  PropSheetHost().SendRefreshNotify();
}

// The displayed screen, as the layer manager draws thumbnails.
bool CPPSaveLoadImg::PrepareThumbnail() {
  // This overwrites the chosen slot's loaded picture with the new one; RefreshAfterSave brings
  // back whatever the file then holds.
  return MakeThumbnailDib(thumbnail, -1, PropSheetHost().Layers());
}

// The record goes in place, or at the end of the file for a slot without one.
void CPPSaveLoadImg::Save(int slot) {
  CScenarioInterpreter* interpreter = PropSheetHost().Interpreter();
  CFlagTable* flags = interpreter ? interpreter->GetFlags() : nullptr;
  CVariableTable* variables = interpreter ? interpreter->GetVariables() : nullptr;
  const ULONGLONG length = g_systemSaveFile.GetLength();
  const DWORD entry = g_systemSaveFile.GetEntry(slot);
  const ULONGLONG offset = entry ? entry : length;
  bool saved = false;
  // For slot 3 the file must be at least three entries plus the settings size long, and must reach
  // the record's offset. If either fails, or there is no interpreter, nothing is written and the
  // failure message appears.
  if (flags && variables && length >= ULONGLONG(slot) * CSystemSaveFile::kEntrySize + CSystemSaveFile::kSettingsSize &&
      length >= offset) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    SaveInfoText info{};
    interpreter->GetSaveInfo(info.data());
    PrepareThumbnail();
    saved = g_systemSaveFile.WriteSaveRecord(slot, BuildSaveRecord(now, thumbnail, info, *flags, *variables));
    // The cached time and text change only after a successful write, so they never describe a
    // record that was not stored.
    if (saved) {
      times[static_cast<size_t>(slot)] = now;
      infos[static_cast<size_t>(slot)] = info;
    }
  }
  if (!saved) MessageBox(g_languageTable.saveFailed, nullptr, MB_ICONHAND);
  PropSheetHost().RefreshThumbnail(slot);
}

void CPPSaveLoadImg::RefreshAfterSave() {
  // A slot saved for the first time has just gained its entry, and its cached offset is still zero
  // until this read.
  ReadSlotDirectory();
  for (int i = 0; i < kSlotsPerPage; ++i) EnableSlot(i, true);
  for (int i = 0; i < kSlotsPerPage; ++i) ShowSlotInfo(i);
  const int again = selected;
  selected = -1;
  // With no selection this passes -1, which SelectSlot ignores.
  SelectSlot(again);
}

// An unusable record shows the error and ends the sheet with Cancel, so the
// game that runs is not thrown away for a load that did not happen.
void CPPSaveLoadImg::Load(int slot) {
  CScenarioInterpreter* interpreter = PropSheetHost().Interpreter();
  CFlagTable* flags = interpreter ? interpreter->GetFlags() : nullptr;
  CVariableTable* variables = interpreter ? interpreter->GetVariables() : nullptr;
  bool loaded = false;
  std::vector<BYTE> record;
  SaveInfoText info{};
  // The tests run in order and stop at the first failure: the tables exist, the slot has an entry,
  // a record of the size that the present flag and variable tables need can be read, and its
  // contents are accepted. The size depends on the running scenario's tables, not on the file.
  if (flags && variables && g_systemSaveFile.GetEntry(slot) &&
      g_systemSaveFile.ReadSaveRecord(slot, SaveRecordSize(flags->GetByteCount(), variables->GetCount()), record) &&
      ApplySaveRecord(record, info, *flags, *variables)) {
    offsets[static_cast<size_t>(slot)] = g_systemSaveFile.GetEntry(slot);
    infos[static_cast<size_t>(slot)] = info;
    interpreter->SetSaveInfo(info.data());
    loaded = true;
  }
  // Runs after a failed load too, as long as there is an interpreter.
  if (interpreter) interpreter->ApplyOptionValues();
  CPropertySheet* sheet = GetParentSheet();
  if (!loaded) MessageBox(g_languageTable.loadFailed, nullptr, MB_ICONHAND);
  if (sheet) sheet->EndDialog(loaded ? kLoadedGame : IDCANCEL);
}

void CPPSaveLoadImg::OnDrawItem(int id, DRAWITEMSTRUCT* draw) {
  if (id != kThumbnailButton || !draw || !draw->hDC) return;
  const RECT r = draw->rcItem;
  const int g = selected >= 0 ? SlotOf(selected) : -1;
  // The index test must come before the lookup in offsets, because g is -1 while nothing is
  // selected.
  const bool shown = g >= 0 && thumbnail.size() == kThumbnailBlockSize && offsets[static_cast<size_t>(g)];
  if (!shown) {
    DrawSingleLine(draw->hDC, r, g_languageTable.emptySaveSlot, TextPlacement::Centre);
    return;
  }
  // The header is made from the constants; the file's own is not trusted.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kThumbnailWidth;
  // A negative height makes the bitmap top-down, so row 0 of the copy below is the top row.
  info.bmiHeader.biHeight = -kThumbnailHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, 0, &bits, nullptr, 0);
  if (dib && bits) {
    // Bitmap rows are padded to a multiple of four bytes, while the saved pixels are packed
    // without gaps: a row of 10 pixels is 30 bytes in the record and 32 in the bitmap. Hence the
    // copy goes row by row.
    const int stride = (kThumbnailWidth * 3 + 3) & ~3;
    for (int row = 0; row < kThumbnailHeight; ++row)
      std::memcpy(static_cast<BYTE*>(bits) + row * stride,
                  thumbnail.data() + kThumbnailHeaderSize + row * kThumbnailWidth * 3, kThumbnailWidth * 3);
    HDC memory = CreateCompatibleDC(draw->hDC);
    HGDIOBJ old = SelectObject(memory, dib);
    StretchBlt(draw->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, 0, 0, kThumbnailWidth,
               kThumbnailHeight, SRCCOPY);
    // GDI does not delete a bitmap that is still selected into a device context, so the old object
    // goes back before both are released.
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  if (dib) DeleteObject(dib);
  // The time is drawn over the picture, two pixels in from the right and bottom edges.
  const RECT inner = {r.left, r.top, r.right - 2, r.bottom - 2};
  DrawSingleLine(draw->hDC, inner, FormatSaveTime(times[static_cast<size_t>(g)]).c_str(), TextPlacement::BottomRight);
}
