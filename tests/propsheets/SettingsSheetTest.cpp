// The settings sheet as the properties command opens it: the levels act at
// once and Cancel brings them back, OK hands switches and speed to the
// application, and a script option page built by the scenario's option
// opcodes writes its variables and entries on OK.
#include <string>
#include <vector>

#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/Clock.h"
#include "platform/headless/EventScript.h"
#include "propsheets/SystemSettingsPage.h"
#include "save/SystemSaveFile.h"
#include "save/VariableTable.h"
#include "sound/SoundManager.h"
#include "support/ScriptedPresenter.h"
#include "window/GameWndFixture.h"

namespace {

constexpr UINT kPropertiesCommand = 32775;
constexpr int kMusicSlot = 33;
using Verb = DialogAction::Verb;

class SettingsSheetTest : public GameWndTest {
 protected:
  // The events, at milliseconds after now, then the properties command.
  void RunSheetWithEvents(const std::vector<std::string>& lines) {
    std::string text;
    const DWORD now = timeGetTime();
    for (size_t i = 0; i < lines.size(); ++i) text += std::to_string(now + 10 * (i + 1)) + " dialog " + lines[i] + "\n";
    EventScriptResult script = ParseEventScript(text);
    ASSERT_TRUE(script.ok()) << script.error;
    platform_.Windows().SetEvents(script.events);
    platform_.Dialogs().SetOutput(nullptr);
    g_gameWnd->PostMessage(WM_COMMAND, kPropertiesCommand);
    Drain();
    EXPECT_TRUE(platform_.Dialogs().Error().empty()) << platform_.Dialogs().Error();
  }

  void RunSheet(std::vector<DialogAction> actions, std::function<void(CDialogBase&)> afterEach = {}) {
    ScriptedPresenter presenter(std::move(actions), std::move(afterEach));
    g_gameWnd->PostMessage(WM_COMMAND, kPropertiesCommand);
    Drain();
    ASSERT_EQ(presenter.opened, std::vector<std::string>{"Properties"});
  }
};

TEST_F(SettingsSheetTest, TheMusicSliderActsAtOnceAndCancelPutsTheLevelBack) {
  CGameWnd& wnd = OpenWindow();
  Drain();
  CSoundManager& sound = *wnd.GetSoundManager();
  const BYTE before = app_->musicVolume;
  sound.SetVolume(kMusicSlot, before);
  std::vector<int> levels;
  RunSheet({Act(Verb::Slider, 1039, 200), Act(Verb::Cancel)},
           [&](CDialogBase&) { levels.push_back(sound.GetLevel(kMusicSlot)); });
  EXPECT_EQ(levels, (std::vector<int>{200, before}));
  EXPECT_EQ(app_->musicVolume, before);
  EXPECT_EQ(wnd.settingsSheetOpen, 0);
  EXPECT_EQ(wnd.openSheet, nullptr);

  // Through the events file: OK keeps the level and hands it to the application.
  RunSheetWithEvents({"slider 1039 256", "ok"});
  EXPECT_EQ(platform_.Dialogs().Lines(), (std::vector<std::string>{"dialog open Properties", "dialog close Properties 1"}));
  EXPECT_EQ(sound.GetLevel(kMusicSlot), 255);  // the right end, 256, stores 255
  EXPECT_EQ(app_->musicVolume, 255);
}

TEST_F(SettingsSheetTest, OkGivesTheSpeedAndTheSwitchesToTheApplication) {
  OpenWindow();
  Drain();
  struct Case {
    int position;
    BYTE textSpeed;
  } cases[] = {{0, 3}, {3, 0}, {1, 2}};
  for (const Case& c : cases) {
    RunSheet({Act(Verb::Slider, 1040, c.position), Act(Verb::Ok)});
    EXPECT_EQ(app_->textSpeed, c.textSpeed) << c.position;
  }
  // The switches wait for OK; Cancel leaves them.
  const DWORD seOn = app_->seOn;
  RunSheet({Act(Verb::Click, 1035), Act(Verb::Cancel)});
  EXPECT_EQ(app_->seOn, seOn);
  RunSheet({Act(Verb::Click, 1035), Act(Verb::Ok)});
  EXPECT_EQ(app_->seOn, seOn ? 0u : 1u);
}

TEST_F(SettingsSheetTest, AScriptOptionPageWritesItsVariablesAndEntriesOnOk) {
  TestGame game;
  game.startSource =
      "OPTPAGE b:0 \"Extras\"\n"
      "OPTGROUP b:0 b:0 \"Mode\"\n"
      "LET w:10 v:1\n"
      "OPTRADIO b:0 b:0 b:0 w:10 \"A\"\n"
      "OPTRADIO b:0 b:0 b:1 w:10 \"B\"\n"
      "OPTRADIO b:0 b:0 b:2 w:10 \"C\"\n"
      "OPTSLIDER b:0 b:0 b:3 b:0 \"Level\" \"High\" \"Low\" b:10 v:100 v:0 v:37 b:10 w:20 w:21\n"
      "loop: GOTO @loop\n";
  CGameWnd& wnd = OpenWindow(game);
  Drain();
  for (int pass = 0; pass < 16; ++pass) app_->OnIdle(0);
  CVariableTable& variables = *wnd.GetInterpreter()->GetVariables();
  ASSERT_EQ(variables.Get(21), 37);
  std::vector<std::string> tabs;
  int checkedRadio = 0, sliderPosition = -1;
  RunSheet({Act(Verb::Tab, 0, 1), Act(Verb::Click, 2004), Act(Verb::Slider, 2005, 4), Act(Verb::Ok)},
           [&](CDialogBase& dialog) {
             auto& sheet = static_cast<CPropertySheet&>(dialog);
             if (tabs.empty()) {
               for (int i = 0; i < sheet.GetPageCount(); ++i) tabs.push_back(sheet.GetTabText(i));
               CDialog* page = sheet.GetActivePage();
               checkedRadio = page->GetCheckedRadioButton(2002, 2004);
               CSliderCtrl bar;
               bar.Attach(page, 2005);
               sliderPosition = bar.GetPos();
             }
           });
  // The sheet shows the settings page and the one defined option page.
  EXPECT_EQ(tabs, (std::vector<std::string>{"   System set up   ", "Extras"}));
  EXPECT_EQ(checkedRadio, 2003);  // the variable's index 1
  EXPECT_EQ(sliderPosition, 3);   // 37 over steps of 10
  EXPECT_EQ(variables.Get(10), 2);
  EXPECT_EQ(variables.Get(21), 40);
  EXPECT_EQ(g_systemSaveFile.GetOptionValue(OptionValueIndex(0, 0, 0)), 0xFFFFFFFFu);
  EXPECT_EQ(g_systemSaveFile.GetOptionValue(OptionValueIndex(0, 0, 2)), 2u);
  EXPECT_EQ(g_systemSaveFile.GetOptionValue(OptionValueIndex(0, 0, 3)), 40u);
}

}  // namespace

namespace {

int Px(int x) { return MulDiv(x, 6, 4); }
int Py(int y) { return MulDiv(y, 13, 8); }

TEST_F(SettingsSheetTest, ScriptOptionPagesPlaceTheirControlsAndKeepGreyedBoxes) {
  TestGame game;
  std::string source = "OPTPAGE b:1 \"Layout\"\nOPTGROUP b:1 b:0 \"Radios\"\n";
  for (int i = 0; i < 5; ++i) source += "OPTRADIO b:1 b:0 b:" + std::to_string(i) + " w:30 \"r\"\n";
  source += "OPTGROUP b:1 b:1 \"Checks\"\nLET w:31 v:1\n";
  for (int i = 0; i < 3; ++i) source += "OPTCHECK b:1 b:1 b:" + std::to_string(i) + " w:" + std::to_string(31 + i) + " \"c\"\n";
  source +=
      "OPTOFF b:1 b:1 b:0\n"
      "OPTGROUP b:1 b:2 \"Sliders\"\nLET w:40 v:2\n"
      "OPTSLIDER b:1 b:2 b:0 b:1 \"On\" \"\" \"\" b:10 v:100 v:0 v:50 b:10 w:40 w:41\n"
      "OPTSLIDER b:1 b:2 b:1 b:0 \"Flat\" \"\" \"\" b:0 v:5 v:5 v:5 b:1 w:42 w:43\n"
      "loop: GOTO @loop\n";
  game.startSource = source;
  CGameWnd& wnd = OpenWindow(game);
  Drain();
  for (int pass = 0; pass < 40; ++pass) app_->OnIdle(0);
  CVariableTable& variables = *wnd.GetInterpreter()->GetVariables();
  ASSERT_EQ(variables.Get(31), 1);
  struct Seen {
    int id;
    RECT rect;
    bool enabled;
    int check;
  };
  std::vector<Seen> seen;
  RunSheet({Act(Verb::Tab, 0, 1), Act(Verb::Ok)}, [&](CDialogBase& dialog) {
    CDialog* page = static_cast<CPropertySheet&>(dialog).GetActivePage();
    if (!seen.empty() || !page) return;
    for (const auto& control : page->Controls()) seen.push_back({control->id, control->rect, control->enabled, control->check});
  });
  auto find = [&](int id) {
    for (const Seen& s : seen)
      if (s.id == id) return s;
    ADD_FAILURE() << "no control " << id;
    return Seen{};
  };
  // Group 0 (frame 2001) holds five radios in rows of three, 15 units apart.
  EXPECT_EQ(find(2001).rect.top, Py(7));
  EXPECT_EQ(find(2001).rect.bottom, Py(7 + 42));
  EXPECT_EQ(find(2005).rect.left, Px(12));
  EXPECT_EQ(find(2005).rect.top, Py(7 + 27));
  EXPECT_EQ(find(2006).rect.left, Px(82));
  // Group 1 starts one unit below: its first two check boxes end narrowed to their cells.
  EXPECT_EQ(find(2007).rect.top, Py(50));
  EXPECT_EQ(find(2008).rect.right, Px(82));
  EXPECT_EQ(find(2009).rect.right, Px(152));
  EXPECT_EQ(find(2010).rect.right, Px(221));
  EXPECT_FALSE(find(2008).enabled);
  EXPECT_EQ(find(2008).check, 0);
  // A check variable of 2 shows the slider's box unchecked and its bar disabled.
  EXPECT_FALSE(find(2012).enabled);  // trackbar
  EXPECT_EQ(find(2015).check, 0);    // its check box, after the two captions
  // OK: the greyed check box keeps its variable, the others take their boxes'
  // states, and the flat slider (no steps) writes its value.
  EXPECT_EQ(variables.Get(31), 1);
  EXPECT_EQ(variables.Get(32), 0);
  EXPECT_EQ(variables.Get(40), 0);
  EXPECT_EQ(variables.Get(43), 5);
}

}  // namespace
