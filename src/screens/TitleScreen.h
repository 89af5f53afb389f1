// The title menu a scenario opens, naming the variable that receives the
// player's choice: start, load, a second start choice, options and quit.
// The first opening reaches the title picture through a three-picture
// crossfade. Load and options open their screens above it; after a load or
// a return to the title there, the title screen closes as well.
#pragma once

#include "screens/SystemScreen.h"
#include "ui/panel/PanelRecords.h"

class CTitleScreen : public CSystemScreen {
 public:
  static constexpr int kButtons = 5;
  static constexpr int kStart = 0;
  static constexpr int kLoad = 1;
  static constexpr int kSecondStart = 2;
  static constexpr int kOptions = 3;
  static constexpr int kQuit = 4;
  static constexpr int kCrossfadeMode = 5;

  CTitleScreen();

  bool OpenTitle(int variable);
  void StOpening() override;
  void StRunning() override;
  void StClosing() override;
  void StClosed() override;
  void OnCommand(int item) override;
  void DrawNormal(int item, int flag) override;
  void DrawHover(int item, int playSound) override;
  void DrawPressed(int item, int flag) override;
  void DrawButton(int look, int item, int playSound);

  int GetResult() const { return result; }
  BYTE GetHighlightLevel(int item) const { return item >= 0 && item < kButtons ? highlight[item] : 0; }

 private:
  void RunOpeningCrossfade();
  bool ShowTitlePicture();

  int resultVariable = 0;
  PanelItemRecord items[kButtons];
  int result = 0;
  BYTE highlight[kButtons] = {};
};
