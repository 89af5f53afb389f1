// What the load and save screens share: the save slots listed ten to a page
// in two columns of rows (thumbnail, save time, title, excerpt), the page
// tabs, the back button, and the detail panel over the list with its two
// buttons. Row pictures and the composed looks of the other items live in a
// column layer; the screen copies them onto the snapshot.
#pragma once

#include "platform/api/LocalTime.h"
#include "screens/SystemScreen.h"
#include "ui/panel/PanelRecords.h"

class CSlotListScreen : public CSystemScreen {
 public:
  // Items.
  static constexpr int kRowCount = 10;
  static constexpr int kFirstTab = 10;
  static constexpr int kBack = 15;
  static constexpr int kQuickTab = 16;
  static constexpr int kDetailAction = 17;
  static constexpr int kDetailBack = 18;
  static constexpr int kItems = 19;

  // View modes.
  static constexpr int kViewClosed = 0;
  static constexpr int kViewList = 1;
  static constexpr int kViewDetail = 2;

  static constexpr int kRowHeight = 104;
  static constexpr int kExcerptWidth = 210;

  struct Layout {
    const char* background;  // layer 1
    const char* detail;      // layer 8
    const char* overwrite;   // layer 9, or null
    int slotCount;
    int pageCount;
    int columnHeight;
  };

  explicit CSlotListScreen(const Layout& layout);

  void StOpening() override;
  void StClosing() override;
  int MapItem(int item) override;
  void OnRButtonDown(UINT flags, const POINT* pt) override;
  void OnMouseWheel(UINT flags, int delta, const POINT* pt) override;
  void OnEscDown(UINT vk, UINT repeat, UINT flags) override;
  void OnPageUpDown(UINT vk, UINT repeat, UINT flags) override;
  void OnPageUpUp(UINT vk, UINT repeat, UINT flags) override;
  void OnPageDownDown(UINT vk, UINT repeat, UINT flags) override;
  void OnPageDownUp(UINT vk, UINT repeat, UINT flags) override;
  void DrawNormal(int item, int flag) override;
  void DrawHover(int item, int playSound) override;
  void DrawPressed(int item, int flag) override;

  // "12/ 5/2003 09:07" in English, "2003/12/ 5 09:07" in the other languages.
  static void FormatSlotDate(char* text, const SYSTEMTIME& time);
  // The two lines of a save's excerpt as the row shows them.
  struct ExcerptLines {
    std::string first;
    std::string second;
  };
  ExcerptLines WrapExcerpt(const char* excerpt, int layer) const;

  int GetViewMode() const { return viewMode; }
  int GetPage() const { return page; }
  int GetSelectedSlot() const { return selectedSlot; }
  int GetNewestSlot() const { return newestSlot; }
  static POINT RowPosition(int row);

 protected:
  // Opening steps: the newest slot's page and which slots hold a game.
  void ReadSlots();
  void SetupLayers();
  bool LoadListMask();
  void SetNavigationRecords();
  void BuildLayout();
  void DrawSlotRow(int slot);
  void DrawExcerpt(int slot, int layer, POINT first, POINT second);
  // The time, title and excerpt of a slot (-1: the game in progress) at the
  // detail panel's places on layer 6.
  void DrawSlotDetails(int slot);
  // The detail panel of layer `panelSlot` over the list, shown.
  void OpenDetail(int panelSlot, const PanelBlitRecord& thumbnail, int shownSlot);
  void BackToList();
  void ShowPage(int newPage);
  // The previous (-1) or next (+1) page, wrapping.
  int NeighbourPage(int step) const;
  int TabOfPage(int p) const { return p < 5 ? kFirstTab + p : kQuickTab; }
  bool IsRowDrawn(int row) const;
  virtual bool RowsNeedRecords() const = 0;
  // Whatever a screen adds to the column after the looks.
  virtual void ComposeExtras() {}
  void DrawLook(int look, int item, bool sound);
  // The page's rows, tabs and back button composed on layer 6.
  void ComposeList();
  void StartPageKey(int step);
  void FinishPageKey();
  // Back to the game view as it was at opening.
  void CloseWithTransition();

  enum Look { kNormal = 0, kHover = 1, kPressed = 2 };
  PanelBlitRecord& LookRecord(int look, int item) { return looks[look * kItems + item]; }
  bool IsUsedSlot(int slot) const { return slot >= 0 && slot < layout.slotCount && slotPresent[slot]; }

  const Layout& layout;
  int viewMode = kViewClosed;
  int page = 0;
  int selectedSlot = -1;
  BYTE slotPresent[60] = {};
  int newestSlot = -1;
  PanelBlitRecord looks[4 * kItems] = {};
  PanelBlitRecord rowHighlights[kRowCount] = {};
  PanelBlitRecord rowMarkers[kRowCount] = {};
  PanelBlitRecord thumbnails[60] = {};
  SIZE rowSize{};
};
