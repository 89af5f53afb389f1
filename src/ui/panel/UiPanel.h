// The base of every full-screen panel: the system screens and, through the
// message-window frame, the message windows. A panel is no window of its own:
// it draws into shared surfaces through 32 layer slots, finds the item under
// the cursor through an 800 x 600 hit mask or its item rectangles, walks its
// items with the arrow keys over navigation records, runs a per-frame state
// machine and collects a dirty rectangle that the main window repaints. Its
// owner calls Update once per frame with the game time and forwards the mouse
// and key messages. Window thread only.
//
// The virtual operations are declared in their slot order; derived panels
// override by slot, so the order is part of the class.
#pragma once

#include <memory>

#include "platform/api/LocalTime.h"
#include "platform/api/WinTypes.h"
#include "ui/panel/PanelRecords.h"

class CSurface;

class CUiPanel {
 public:
  static constexpr int kScreenWidth = 800;
  static constexpr int kScreenHeight = 600;
  static constexpr int kHitMaskSize = kScreenWidth * kScreenHeight;
  static constexpr int kNoItem = 255;
  static constexpr int kItemCount = 64;
  static constexpr int kLayerSlotCount = 32;
  static constexpr int kStringSlotCount = 32;
  static constexpr int kSlideCount = 32;
  static constexpr int kPanelSoundCount = 6;
  static constexpr int kSoundNameSize = 260;
  static constexpr int kFirstPanelSoundSlot = 35;
  static constexpr int kSlotTextSize = 80;

  // Panel states (1 is not used).
  static constexpr int kStateIdle = 0;
  static constexpr int kStateOpening = 2;
  static constexpr int kStateRunning = 3;
  static constexpr int kStateClosing = 4;
  static constexpr int kStateClosed = 5;

  // Layer kinds: what a slot's surface is and whether the slot owns it.
  static constexpr int kKindOwned = -1;        // created or loaded by the panel
  static constexpr int kKindSnapshot = 0;      // the screens' background snapshot
  static constexpr int kKindThumbnails = 1;    // the save slots' thumbnail strip
  static constexpr int kKindCapture = 2;       // a capture of the game view, owned
  static constexpr int kKindMessageFrame = 3;  // message window 0's frame surface
  static constexpr int kKindFirstLayer = 4;    // 4 to 11: layers 0 to 7
  static constexpr int kKindLastLayer = 11;
  static constexpr int kKindAttached = 13;     // handed in by the caller

  CUiPanel();
  CUiPanel(const CUiPanel&) = delete;
  CUiPanel& operator=(const CUiPanel&) = delete;

  // --- The virtual operations, in slot order. ---
  virtual ~CUiPanel();
  virtual void Reset();
  virtual bool OpenArg(int argument);
  virtual bool Open();
  // False once the panel is neither opening, running, closing nor closed:
  // its owner then takes it away.
  virtual bool Update(DWORD now, const POINT* pt);
  virtual bool OnGameLoaded();
  virtual void StOpening();
  virtual void StRunning();
  virtual void StClosing();
  virtual void StClosed();
  virtual bool Present();
  // The panel became the top one again.
  virtual void Activate(const POINT* pt);
  virtual int HitTest(const POINT* pt);
  virtual void KeyNavigate(UINT vk);
  // 255 for items that are not usable now.
  virtual int MapItem(int item);
  virtual void OnLButtonDown(UINT flags, const POINT* pt);
  virtual void OnLButtonUp(UINT flags, const POINT* pt);
  virtual void OnRButtonDown(UINT flags, const POINT* pt);
  virtual void OnRButtonUp(UINT flags, const POINT* pt);
  virtual void OnMButtonDown(UINT flags, const POINT* pt);
  virtual void OnMButtonUp(UINT flags, const POINT* pt);
  virtual void OnMouseMove(UINT flags, const POINT* pt);
  virtual void OnMouseWheel(UINT flags, int delta, const POINT* pt);
  virtual void OnKeyDown(UINT vk, UINT repeat, UINT flags);
  virtual void OnKeyUp(UINT vk, UINT repeat, UINT flags);
  virtual void OnEscDown(UINT vk, UINT repeat, UINT flags);
  virtual void OnEscUp(UINT vk, UINT repeat, UINT flags);
  virtual void OnUpDown(UINT vk, UINT repeat, UINT flags);
  virtual void OnDownDown(UINT vk, UINT repeat, UINT flags);
  virtual void OnLeftDown(UINT vk, UINT repeat, UINT flags);
  virtual void OnRightDown(UINT vk, UINT repeat, UINT flags);
  virtual void OnEnterDown(UINT vk, UINT repeat, UINT flags);
  virtual void OnEnterUp(UINT vk, UINT repeat, UINT flags);
  virtual void OnPageUpDown(UINT vk, UINT repeat, UINT flags);
  virtual void OnPageUpUp(UINT vk, UINT repeat, UINT flags);
  virtual void OnPageDownDown(UINT vk, UINT repeat, UINT flags);
  virtual void OnPageDownUp(UINT vk, UINT repeat, UINT flags);
  virtual void OnF4Up(UINT vk, UINT repeat, UINT flags);
  virtual void OnTabDown(UINT vk, UINT repeat, UINT flags);
  virtual void OnCtrlDown(UINT vk, UINT repeat, UINT flags);
  virtual void OnHomeDown(UINT vk, UINT repeat, UINT flags);
  virtual void OnEndDown(UINT vk, UINT repeat, UINT flags);
  virtual void OnUpUp(UINT vk, UINT repeat, UINT flags);
  virtual void OnDownUp(UINT vk, UINT repeat, UINT flags);
  virtual void OnLeftUp(UINT vk, UINT repeat, UINT flags);
  virtual void OnRightUp(UINT vk, UINT repeat, UINT flags);
  virtual void OnTabUp(UINT vk, UINT repeat, UINT flags);
  virtual void OnCtrlUp(UINT vk, UINT repeat, UINT flags);
  virtual void OnHomeUp(UINT vk, UINT repeat, UINT flags);
  virtual void OnEndUp(UINT vk, UINT repeat, UINT flags);
  // The item's action.
  virtual void OnCommand(int item);
  virtual void DrawNormal(int item, int flag);
  // The hover look; its sound plays when playSound is set.
  virtual void DrawHover(int item, int playSound);
  virtual void DrawPressed(int item, int flag);
  virtual void Spare(int first, int second);

  // --- What the owner reads and sets. ---
  bool IsActive() const { return active != 0; }
  int GetState() const { return state; }
  int GetMode() const { return mode; }
  void SetMode(int value) { mode = value; }
  bool AllowsWindowToggle() const { return windowToggleAllowed != 0; }
  int GetSavedCursorId() const { return savedCursorId; }
  BYTE GetSavedRightClick() const { return savedRightClick; }

  // --- Layer slots (PanelLayers.cpp). ---
  // Kinds 0 to 11; false (and an empty slot) when the owner has no such picture.
  bool BindLayer(int slot, int kind);
  bool AttachLayer(int slot, CSurface* surface);
  // A 32-bit surface with an alpha plane and no 1-bit mask, cleared to black.
  bool CreateLayer(int slot, int width, int height);
  bool LoadLayer(int slot, const char* name);
  bool ReleaseLayer(int slot);
  bool IsScreenLayer(int slot) const;
  CSurface* GetLayer(int slot) const;
  int GetLayerKind(int slot) const;

  // --- Hit mask. ---
  // An 800 x 600 map of an 8-bit image's pixels (zeros beyond the image), or null.
  static std::unique_ptr<BYTE[]> ReadHitMask(const char* name);
  bool LoadHitMask(const char* name);
  // Every byte 255: no item anywhere.
  void ClearHitMask();

  // --- Blits; each is false for a slot out of range or empty. ---
  bool Blit(int mode, int srcSlot, int srcX, int srcY, int width, int height, int dstSlot, int dstX, int dstY);
  // Mode 2 only; the blend draws nothing, the dirty rectangle still grows.
  bool BlitBlend(int mode, int srcSlot, int srcX, int srcY, int width, int height, int dstSlot, int dstX, int dstY,
                 int level);
  bool BlitRecord(int dstSlot, const PanelBlitRecord* record);
  bool BlitRecordAt(const PanelBlitRecord* record, int dstSlot, int x, int y);
  bool BlitFromPoint(int mode, int srcSlot, POINT src, POINT size, int dstSlot, int x, int y);
  bool BlitPart(int dstSlot, int mode, int sheetSlot, int part);
  // Scaled through a surface of the source size, so the result is clipped to
  // it; leaves the dirty rectangle alone.
  bool StretchBlit(int srcSlot, int srcX, int srcY, int srcWidth, int srcHeight, int dstSlot, int dstX, int dstY,
                   int dstWidth, int dstHeight);
  // Onto the background snapshot without a slot: mode 0 copy, 1 transparent.
  bool BlitToScreen(POINT dst, const CSurface* surface, RECT srcRect, int mode, bool present);
  void AddDirtyRect(int left, int top, int right, int bottom);
  const RECT& GetDirtyRect() const { return dirtyRect; }
  bool IsDirty() const { return dirty != 0; }

  // --- Blit records and parts sheets. ---
  static void MakeBlitRecord(PanelBlitRecord* record, int mode, int srcSlot, int srcX, int srcY, int width,
                             int height, int dstX, int dstY);
  static void MakeBlitRecordPt(PanelBlitRecord* record, int mode, int srcSlot, int srcX, int srcY, POINT size,
                               POINT dst);
  // Mode 0 from part `part` of the sheet in slot 1 to 31; a part the sheet
  // does not have gives an empty record that draws nothing, and false.
  bool GetPartRecord(PanelBlitRecord* record, int sheetSlot, int part) const;
  bool MakePartRecord(PanelBlitRecord* record, int mode, int sheetSlot, int part) const;

  // --- Text and the timed crossfade. ---
  // Colour 0xRRGGBB; widens the dirty rectangle by what was drawn without
  // raising the dirty flag.
  bool DrawText(int slot, int x, int y, const char* text, BYTE bold, int size, DWORD colour, int spacing);
  int MeasureText(int slot, const char* text, int size, int spacing, BYTE bold) const;
  bool Transition(int srcSlot, int srcX, int srcY, int width, int height, int dstX, int dstY, int durationMs,
                  int noSkip);

  // --- Sounds (PanelSounds.cpp); false without a sound manager or a name. ---
  static bool PlaySystemSe(const char* name, bool respectMute, int level);
  bool PlayPanelSound(int index, const char* name, bool respectMute, int level);
  static bool StopPanelSound(int index);
  static bool SetSeVolume(BYTE level);
  static bool SetMusicVolume(BYTE level);
  static bool SetVoiceVolume(BYTE level);
  static bool SetSeMute(BYTE flag);
  static bool SetMusicMute(BYTE flag);
  static bool SetVoiceMute(BYTE flag);
  static bool TestSe(const char* name, bool respectMute, int level);
  static bool TestVoice(const char* baseName, bool respectMute, int level);

  // --- Save-slot info: slot 0 to 59, or -1 for the game being played. ---
  static bool GetSlotTime(int slot, SYSTEMTIME* time);
  // Each copies at most 79 bytes and a zero into an 80-byte buffer.
  static bool GetSlotTitle(int slot, char* text);
  static bool GetSlotExcerpt(int slot, char* text);

  // --- Navigation, strings, the main window's flag (PanelItems.cpp). ---
  bool SetNavigation(int item, int up, int down, int left, int right, int altUp, int altDown, int altLeft,
                     int altRight);
  void SetDefaultItem(int item) { defaultItem = item; }
  void SetString(int slot, const char* text);
  const char* GetString(int slot) const;
  static void SetMainWindowFlag(BYTE flag);

  // --- Item looks. ---
  static void SetStateParts(PanelItemRecord* record, int backgroundSlot, int sheetSlot, int normal, int hover,
                            int pressed, int disabled);
  static void SetStatePartsXY(PanelItemRecord* record, int background0, int sheet0, int part0, int background1,
                              int sheet1, int part1, int background2, int sheet2, int part2, int background3,
                              int sheet3, int part3);
  // Builds the looks side by side in the composition slot at the layout
  // cursor and points the item's blit records at them.
  bool ComposeItemStates(int compositionSlot, PanelItemRecord* record);

  // --- Slide sprites (PanelSlides.cpp), timed by the game time of Update. ---
  bool StartSlide(int srcSlot, const RECT* srcRect, const SIZE* size, const POINT* start, const POINT* end,
                  DWORD durationMs, DWORD delayMs);
  bool StartSlideXY(int srcSlot, int srcX, int srcY, int width, int height, int startX, int startY, int endX,
                    int endY, DWORD durationMs, DWORD delayMs);
  void FreeSlide(int index);
  int FindFreeSlide() const;
  void StepSlides();
  void FinishSlides();
  bool AreSlidesRunning() const { return slidesRunning != 0; }

 protected:
  struct LayerSlot {
    CSurface* surface = nullptr;
    int kind = kKindOwned;
  };

  struct SlideSprite {
    int srcSlot = 0;
    RECT srcRect{};
    SIZE size{};
    POINT travel{};
    POINT start{};
    POINT end{};
    POINT current{};
    DWORD durationMs = 0;
    DWORD startTime = 0;
    std::unique_ptr<CSurface> background;
    POINT backgroundAt{};
    BYTE active = 0;
  };

  // The slot's surface, null for an index out of range or an empty slot.
  CSurface* SlotSurface(int slot) const;
  // Active, and running or closing: the state in which input is taken.
  bool AcceptsInput() const;
  void ClearInputBytes();
  // Back to (800, 600, 0, 0), the flag clear; for Present and its overrides.
  void ClearDirtyRect();
  // Grows the dirty rectangle without raising the dirty flag.
  void WidenDirtyRect(const RECT& rect);

  BYTE active = 0;
  int state = kStateIdle;
  int mode = 0;
  int hoverItem = kNoItem;
  int focusItem = kNoItem;
  int keyItem = kNoItem;
  int lastActivatedItem = kNoItem;
  POINT lastCursor{};
  DWORD now = 0;
  std::unique_ptr<BYTE[]> hitMask;
  PanelItemRect itemRects[kItemCount] = {};
  PanelNavigation navigation[kItemCount] = {};
  int defaultItem = 0;
  BYTE leftHeld = 0;
  BYTE rightHeld = 0;
  BYTE middleHeld = 0;
  BYTE keyLatch = 0;
  RECT dirtyRect{kScreenWidth, kScreenHeight, 0, 0};
  BYTE dirty = 0;
  BYTE windowToggleAllowed = 1;
  int savedCursorId = 0;
  BYTE savedRightClick = 0;
  int lookIndices[4] = {};
  std::unique_ptr<char[]> strings[kStringSlotCount];
  LayerSlot layers[kLayerSlotCount];
  SlideSprite slides[kSlideCount];
  BYTE slidesRunning = 0;
  int layoutWidth = 0;
  int layoutY = 0;
  char soundNames[kPanelSoundCount][kSoundNameSize] = {};

 private:
  static bool IsSlotIndex(int slot) { return slot >= 0 && slot < kLayerSlotCount; }
  static bool OwnsKind(int kind) { return kind == kKindOwned || kind == kKindCapture; }
  void EmptySlot(LayerSlot& slot);
  void SetSlot(int slot, CSurface* surface, int kind);
  // Draws the focus and hover items normal and clears both; true when one was drawn.
  bool ClearHighlights();
  // The candidate the walk ends on (the start when a record is missing).
  int WalkToUsableItem(int start, int direction);
  void DispatchKeyDown(UINT vk, UINT repeat, UINT flags);
  void DispatchKeyUp(UINT vk, UINT repeat, UINT flags);
  void DrawSlide(SlideSprite& sprite, bool& moving);
  void ReleaseSlides();
};
