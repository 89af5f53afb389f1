// The right-click and quick-key switches a scenario sets on the game window.
#include <gtest/gtest.h>

#include "window/GameWndFixture.h"

namespace {

struct SwitchCase {
  const char* name;
  const char* start;
  BYTE rightClick, quickSave, quickLoad;  // after the run; quick load starts cleared
};

// Lets a failing case print its name instead of the raw bytes of the struct.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class GameWndSwitches : public GameWndTest, public ::testing::WithParamInterface<SwitchCase> {};

}  // namespace

TEST_P(GameWndSwitches, ScenarioSetsTheRightClickAndQuickKeys) {
  const SwitchCase& c = GetParam();
  TestGame game;
  // The endless loop keeps the script running after its switches, so the idle passes below do not
  // reach a script end.
  game.startSource = std::string(c.start) + "loop: GOTO @loop\n";
  CGameWnd& wnd = OpenWindow(game);
  Drain();
  // Starts from the opposite of the expected value, so the check passes only if the opcode wrote
  // it: 0 when 1 is expected. A scenario value of 5 must therefore be stored as 1.
  wnd.rightClickOn = 1 - c.rightClick;
  wnd.quickLoadEnabled = 0;
  for (int pass = 0; pass < 8; ++pass) app_->OnIdle(0);
  EXPECT_EQ(wnd.rightClickOn, c.rightClick);
  EXPECT_EQ(wnd.quickSaveEnabled, c.quickSave);
  EXPECT_EQ(wnd.quickLoadEnabled, c.quickLoad);
}

INSTANTIATE_TEST_SUITE_P(Switches, GameWndSwitches,
                         ::testing::Values(SwitchCase{"save_only_with_2", "RCLICKSW b:5\nQUICKSW b:2\n", 1, 1, 0},
                                           SwitchCase{"save_and_load_with_1", "RCLICKSW b:0\nQUICKSW b:1\n", 0, 1, 1},
                                           SwitchCase{"0_clears_save_keeps_load",
                                                      "RCLICKSW b:1\nQUICKSW b:1\nQUICKSW b:0\n", 1, 0, 1}));
