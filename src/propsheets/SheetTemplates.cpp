/*
 * Builds the dialog templates of the settings sheet and its dialogs in memory and registers them
 * under their resource ids, once for each language. RegisterSheetTemplates is the entry and does
 * its work on the first call only. RegisterLanguage switches the shared id table to one language,
 * runs the functions for the single pages and dialogs, and restores the table. Those functions
 * list their controls as Item rows with US and Japanese texts and rectangles, and Build picks the
 * right ones and makes the template.
 */
#include "propsheets/SheetTemplates.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "data/LanguageTable.h"
#include "data/ResourceIds.h"
#include "platform/api/CodePage.h"
#include "platform/api/DialogTemplate.h"

namespace {

constexpr UINT kJapaneseCodePage = 932;
constexpr DWORD kChildPageStyle = 0x48C00040;
constexpr DWORD kOptionPageStyle = 0x48C00040;
constexpr DWORD kModalPopupStyle = 0x80C800C0;

// Texts are written here in UTF-8 and stored in the set's code page.
struct Text {
  const char* us;
  const char* jp;
  // A text without a Japanese form, such as "MIN", is used in its US form and is not converted.
  std::string For(bool japanese) const { return japanese && jp ? ConvertFromUtf8(kJapaneseCodePage, jp) : us; }
};

// One control with both layouts. A rectangle is left, top, width and height in dialog units.
struct Item {
  WORD id;
  const char* className;
  DWORD style;
  Text text;
  short us[4];
  short jp[4];  // all zero: as the US rectangle
};

DialogTemplate Build(bool japanese, DWORD style, short cx, short cy, Text caption, WORD points, Text font,
                     const std::vector<Item>& items) {
  DialogTemplate t;
  t.style = style;
  t.cx = cx;
  t.cy = cy;
  t.caption = caption.For(japanese);
  t.fontFace = font.For(japanese);
  t.pointSize = points;
  // The order of the rows matters: Windows creates the controls in template order, and the Tab key
  // follows it.
  for (const Item& item : items) {
    // A Japanese rectangle counts once its width or height is not zero. The "Message Mode" frame
    // has empty braces and so keeps 7, 6, 221, 27 in both sets, while "Voice" moves from top 100
    // to 102.
    const bool ownJp = japanese && (item.jp[2] || item.jp[3]);
    const short* r = ownJp ? item.jp : item.us;
    t.items.push_back({item.id, item.className, item.style, item.text.For(japanese), r[0], r[1], r[2], r[3]});
  }
  return t;
}

// The pages and the two modal dialogs share the US font and differ only in the Japanese one.
const Text kSansSerif = {"MS Sans Serif", "ＭＳ ゴシック"};
const Text kDialogFont = {"MS Sans Serif", "ＭＳ Ｐゴシック"};

void RegisterSettingsPage(int language, DWORD id) {
  const bool jp = language == kLanguageJapanese;
  // 0xFFFF is the usual id for frames and captions that no code needs to find. The other ids are
  // how code reaches the controls, so they must be the same in each language.
  const std::vector<Item> items = {
      {0xFFFF, "BUTTON", 0x50000007, {"Message Mode", "メッセージモード"}, {7, 6, 221, 27}, {}},
      {1043, "BUTTON", 0x50000009, {"Text", "テキスト"}, {18, 17, 46, 10}, {}},
      {1047, "BUTTON", 0x50010009, {"Text + Voice", "テキスト＋音声"}, {106, 17, 68, 10}, {}},
      {0xFFFF, "BUTTON", 0x50000007, {"Message Speed", "メッセージスピード"}, {7, 34, 221, 45}, {}},
      {0xFFFF, "STATIC", 0x50020000, {"MIN", nullptr}, {85, 44, 13, 8}, {75, 45, 13, 8}},
      {0xFFFF, "STATIC", 0x50020000, {"MAX", nullptr}, {178, 44, 16, 8}, {208, 45, 16, 8}},
      {1040, "msctls_trackbar32", 0x50030001, {"", nullptr}, {83, 53, 110, 19}, {73, 54, 150, 19}},
      {0xFFFF, "BUTTON", 0x50000007, {"Sound Setting", "サウンド設定"}, {7, 81, 221, 95}, {7, 81, 221, 89}},
      {0xFFFF, "STATIC", 0x50020000, {"MIN", nullptr}, {85, 89, 13, 8}, {75, 89, 13, 8}},
      {0xFFFF, "STATIC", 0x50020000, {"MAX", nullptr}, {178, 89, 16, 8}, {208, 89, 16, 8}},
      {1034, "BUTTON", 0x50030003, {"Voice", "音声"}, {15, 100, 31, 10}, {15, 102, 31, 10}},
      {1045, "BUTTON", 0x50010000, {"Test", nullptr}, {198, 99, 21, 12}, {52, 101, 21, 12}},
      {1036, "msctls_trackbar32", 0x50010001, {"", nullptr}, {83, 96, 110, 19}, {73, 97, 150, 19}},
      {1035, "BUTTON", 0x50030003, {"Sound effects", "効果音"}, {15, 125, 68, 10}, {15, 123, 35, 10}},
      {1046, "BUTTON", 0x50010000, {"Test", nullptr}, {198, 125, 21, 12}, {52, 122, 21, 12}},
      {1037, "msctls_trackbar32", 0x50010001, {"", nullptr}, {83, 121, 110, 19}, {73, 118, 150, 19}},
      {1038, "BUTTON", 0x50030003, {"BGM", "ＢＧＭ"}, {15, 150, 38, 10}, {15, 144, 38, 10}},
      {1039, "msctls_trackbar32", 0x50010001, {"", nullptr}, {83, 146, 110, 19}, {73, 139, 150, 19}},
  };
  // The Japanese page is 5 units lower in height, as its sound frame is 89 units high instead of
  // 95.
  RegisterDialogTemplate(id, Build(jp, kChildPageStyle, 235, jp ? 176 : 181,
                                   {"   System set up   ", "   ｼｽﾃﾑ設定   "}, 8, kSansSerif, items));
}

void RegisterSaveLoadPage(int language, DWORD id) {
  const bool jp = language == kLanguageJapanese;
  static const char* const kUsLabels[] = {"DATA1", "DATA2", "DATA3", "DATA4", "DATA5",
                                          "DATA6", "DATA7", "DATA8", "DATA9", "DATA10"};
  static const char* const kJpLabels[] = {"データ１", "データ２", "データ３", "データ４", "データ５",
                                          "データ６", "データ７", "データ８", "データ９", "データ10"};
  // The US rows are 14 or 15 units apart and need a table; the Japanese ones are evenly spaced, so
  // row 3 is at 8 + 45 = 53.
  static const short kRadioY[] = {10, 24, 38, 52, 67, 81, 95, 110, 125, 140};
  static const short kFrameY[] = {7, 21, 35, 49, 64, 78, 92, 107, 122, 137};
  std::vector<Item> items;
  for (int i = 0; i < 10; ++i) {
    const DWORD style = i == 0 ? 0x50020009 : 0x50000009;
    // The tenth label is longer, so its US button starts one unit further right and is one unit
    // wider.
    const short x = i == 9 ? 10 : 9;
    const short width = i == 9 ? 46 : 45;
    // The radio buttons get ids 1010 to 1019 and their frames 1021 to 1030, so the row number is
    // the id less the first one.
    items.push_back({static_cast<WORD>(1010 + i), "BUTTON", style, {kUsLabels[i], kJpLabels[i]},
                     {x, kRadioY[i], width, 10}, {9, static_cast<short>(8 + 15 * i), 45, 10}});
  }
  for (int i = 0; i < 10; ++i) {
    const DWORD style = i == 0 ? 0x50020012 : 0x40020012;
    // Each frame starts 3 units above its radio button and is 16 high, which leaves 3 units below
    // the button's 10. A change to one set of positions needs the same change in the other.
    items.push_back({static_cast<WORD>(1021 + i), "STATIC", style, {"", nullptr}, {6, kFrameY[i], 51, 16},
                     {6, static_cast<short>(5 + 15 * i), 51, 16}});
  }
  items.push_back({1067, "STATIC", 0x50000012, {"", nullptr}, {56, 7, 173, 146}, {56, 5, 173, 151}});
  items.push_back({1031, "BUTTON", 0x5000800B, {"", nullptr}, {62, 20, 160, 120}, {}});
  items.push_back({1032, "STATIC", 0x50020201, {"", nullptr}, {0, 160, 237, 15}, {}});
  RegisterDialogTemplate(id, Build(jp, kChildPageStyle, 236, 183, {"   Load   ", nullptr}, 8, kSansSerif, items));
}

void RegisterOptionPage(int language, DWORD id, bool first) {
  const bool jp = language == kLanguageJapanese;
  // No items, because CScriptOptionPage creates the controls from the scenario's definition when
  // the page opens. The first page is 235 x 156 units and the others 187 x 94.
  RegisterDialogTemplate(id, Build(jp, kOptionPageStyle | 0x08000000, first ? 235 : 187, first ? 156 : 94,
                                   {"", nullptr}, 8, kSansSerif, {}));
}

void RegisterScreenSaveDialog(int language, DWORD id) {
  const bool jp = language == kLanguageJapanese;
  // Ids 1 and 2 are Windows' IDOK and IDCANCEL, which the Enter and Escape keys also send.
  const std::vector<Item> items = {
      {1075, "BUTTON", 0x50020007, {"How to save", "保存方法"}, {5, 5, 175, 80}, {}},
      {1071, "BUTTON", 0x50030009, {"Save as wallpaper", "壁紙として保存"}, {10, 20, 165, 10}, {}},
      {1072, "BUTTON", 0x50010009, {"Save in game folder", "ゲームフォルダに保存"}, {10, 35, 165, 10}, {}},
      {1073, "BUTTON", 0x50010009, {"Choose save designation", "保存先指定"}, {10, 50, 165, 10}, {}},
      {1068, "EDIT", 0x50830080, {"", nullptr}, {10, 65, 125, 14}, {}},
      {4, "BUTTON", 0x50010000, {"Reference", "参照"}, {135, 65, 40, 14}, {}},
      {1074, "BUTTON", 0x50020007, {"Mark position", nullptr}, {5, 90, 175, 35}, {}},
      {1069, "BUTTON", 0x50030009, {"Lower left", "左下"}, {10, 105, 75, 10}, {}},
      {1070, "BUTTON", 0x50010009, {"Lower right", "右下"}, {100, 105, 70, 10}, {}},
      {1, "BUTTON", 0x50030001, {"OK", nullptr}, {65, 135, 50, 14}, {}},
      {2, "BUTTON", 0x50010000, {"Cancel", "ｷｬﾝｾﾙ"}, {127, 135, 50, 14}, {}},
  };
  RegisterDialogTemplate(id, Build(jp, kModalPopupStyle, 187, 159, {"Screen save", "画面保存"}, 9, kDialogFont, items));
}

void RegisterFolderPicker(int language, DWORD id) {
  const bool jp = language == kLanguageJapanese;
  // The combo box runs from 111 for 68 units, past the dialog's height of 129, because its height
  // includes the dropped list.
  const std::vector<Item> items = {
      {0xFFFF, "STATIC", 0x50020000, {"Folder", "フォルダ"}, {5, 5, 96, 9}, {}},
      {1088, "STATIC", 0x50020080, {"", nullptr}, {5, 17, 96, 9}, {}},
      {1121, "LISTBOX", 0x50A11053, {"", nullptr}, {5, 31, 92, 67}, {}},
      {1091, "STATIC", 0x50020000, {"Drive", "ドライブ"}, {5, 101, 92, 9}, {}},
      {1137, "COMBOBOX", 0x50A10353, {"", nullptr}, {5, 111, 92, 68}, {}},
      {1, "BUTTON", 0x50030001, {"OK", nullptr}, {103, 5, 50, 14}, {}},
      {2, "BUTTON", 0x50030000, {"Cancel", "ｷｬﾝｾﾙ"}, {103, 23, 50, 14}, {}},
  };
  RegisterDialogTemplate(id, Build(jp, kModalPopupStyle, 159, 129, {"Folder reference", "フォルダの参照"}, 9,
                                   kDialogFont, items));
}

// The resource ids of one language's set, read through the id table, which
// is then put back as it was.
void RegisterLanguage(int language) {
  DWORD kept[kResourceIdCount];
  std::copy(std::begin(g_resourceIds), std::end(g_resourceIds), kept);
  // Must come before the registrations, since DialogResourceId would otherwise give the ids of the
  // language set before.
  SetLanguageResourceIds(language);
  RegisterSettingsPage(language, DialogResourceId(kDialogSettingsPage));
  RegisterSaveLoadPage(language, DialogResourceId(kDialogSaveLoadPage));
  // The same layout under a second id.
  RegisterSaveLoadPage(language, DialogResourceId(kDialogSaveLoadPageDefault));
  for (int page = 0; page < 5; ++page) RegisterOptionPage(language, DialogResourceId(kDialogOptionPage0 + page), page == 0);
  RegisterScreenSaveDialog(language, DialogResourceId(kDialogScreenSave));
  RegisterFolderPicker(language, DialogResourceId(kDialogFolderPicker));
  // Callers such as PageTemplate look up an id right after registering and must get the one of the
  // language in use.
  std::copy(std::begin(kept), std::end(kept), g_resourceIds);
}

}  // namespace

// Can be called before each use of a template: later calls return at once, and a call from another
// thread waits for the first to finish. All languages are registered together, so a change of
// language needs no second run.
void RegisterSheetTemplates() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int language = 0; language < kLanguageCount; ++language) RegisterLanguage(language);
  });
}
