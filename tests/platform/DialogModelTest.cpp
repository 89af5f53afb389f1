// The dialog model: templates to pixels, auto radio groups, trackbars, the
// order of OK, Apply and Cancel over a sheet's pages, and the modal run with
// the headless presenter and the events file's dialog verbs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/api/PropertySheet.h"
#include "platform/headless/EventScript.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/ScriptedPresenter.h"

namespace {

constexpr UINT kPageTemplate = 9001;

constexpr UINT kDialogTemplate = 9002;

// Registers a page and a dialog under the two ids above. The fixture calls this before each test,
// so dialogs can be built from an id alone. Positions and sizes are in dialog units, and pointSize
// decides how they become pixels.
void RegisterTestTemplates() {
  DialogTemplate page;
  page.style = 0x48C00040;
  page.cx = 235;
  page.cy = 181;
  page.caption = "Page";
  page.fontFace = "MS Sans Serif";
  page.pointSize = 8;
  // The order of the items matters: a radio group runs from an item with style bit 0x00020000 up
  // to the next item that has it. So 1047 belongs with 1043 and 1049 with 1048, and the check box,
  // which has the bit too, ends the second group.
  page.items = {
      {1043, "BUTTON", 0x50020009, "A", 18, 17, 46, 10},   // radio group 1 starts
      {1047, "BUTTON", 0x50000009, "B", 106, 17, 68, 10},
      {1048, "BUTTON", 0x50020009, "C", 18, 30, 46, 10},   // group 2 starts
      {1049, "BUTTON", 0x50000009, "D", 106, 30, 46, 10},
      {1034, "BUTTON", 0x50030003, "Check", 15, 100, 31, 10},
      {1040, "msctls_trackbar32", 0x50030001, "", 83, 53, 110, 19},
  };
  RegisterDialogTemplate(kPageTemplate, page);
  DialogTemplate dialog;
  dialog.style = 0x80C800C0;
  dialog.cx = 187;
  dialog.cy = 159;
  dialog.caption = "Screen save";
  dialog.pointSize = 9;
  dialog.items = {
      {1068, "EDIT", 0x50830080, "", 10, 65, 125, 14},
      {1, "BUTTON", 0x50030001, "OK", 65, 135, 50, 14},
      {2, "BUTTON", 0x50010000, "Cancel", 127, 135, 50, 14},
  };
  RegisterDialogTemplate(kDialogTemplate, dialog);
}

// A page that writes down what the sheet asks of it.
class RecordingPage : public CPropertyPage {
 public:
  // Pages keep a reference to the caller's log, so several pages write into one list and the order
  // between them can be checked. The log must outlive the pages, and the name tells their entries
  // apart.
  RecordingPage(std::vector<std::string>& log, std::string name) : CPropertyPage(kPageTemplate), log_(log), name_(std::move(name)) {}
  BOOL OnInitDialog() override {
    log_.push_back(name_ + " init");
    return CPropertyPage::OnInitDialog();
  }
  BOOL OnSetActive() override {
    log_.push_back(name_ + " setactive");
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override {
    log_.push_back(name_ + " killactive");
    return CPropertyPage::OnKillActive();
  }
  // OnOK and OnCancel only record the call, while the handlers above also run the base class.
  void OnOK() override { log_.push_back(name_ + " ok"); }
  void OnCancel() override { log_.push_back(name_ + " cancel"); }
  bool OnControlNotify(WORD id, WORD code) override {
    log_.push_back(name_ + " command " + std::to_string(id) + "/" + std::to_string(code));
    // A click marks the page as modified, which is what enables the sheet's Apply button.
    // BN_CLICKED is 0, hence the "/0" in the expected logs.
    if (code == BN_CLICKED) SetModified(TRUE);
    return true;
  }
  void OnHScroll(UINT code, UINT, CDialogItem* bar) override {
    CSliderCtrl* slider = static_cast<CSliderCtrl*>(bar);
    if (code == TB_THUMBPOSITION) log_.push_back(name_ + " hscroll " + std::to_string(slider->GetPos()));
  }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

class DialogModelTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestTemplates(); }

  CHeadlessPlatform platform;
  std::vector<std::string> log;
};

TEST_F(DialogModelTest, MapDialogRectUsesTheTemplateFontsBaseUnits) {
  EXPECT_EQ(BaseUnitsOfFont(8).x, 6);
  EXPECT_EQ(BaseUnitsOfFont(8).y, 13);
  EXPECT_EQ(BaseUnitsOfFont(9).x, 6);
  EXPECT_EQ(BaseUnitsOfFont(9).y, 14);
  CPropertyPage page(kPageTemplate);
  ASSERT_TRUE(page.CreateWindowFromTemplate());
  // 8 points: x * 6 / 4 and y * 13 / 8, halves rounded away from zero.
  RECT r = {9, 10, 54, 20};
  // The left edge is 9 * 6 / 4 = 13.5, which becomes 14, and the bottom is 20 * 13 / 8 = 32.5,
  // which becomes 33. The page's own size follows the same rule: 235 units wide is 352.5, so 353
  // pixels.
  page.MapDialogRect(&r);
  EXPECT_EQ(r.left, 14);
  EXPECT_EQ(r.top, 16);
  EXPECT_EQ(r.right, 81);
  EXPECT_EQ(r.bottom, 33);
  EXPECT_EQ(page.GetClientSize().cx, 353);
  EXPECT_EQ(page.GetClientSize().cy, 294);
  RECT check;
  page.GetDlgItem(1034)->GetWindowRect(&check);
  EXPECT_EQ(check.left, 23);
  EXPECT_EQ(check.top, 163);
  // Each edge is converted by itself, not the width: the right edge is (15 + 31) * 6 / 4 = 69.
  // Converting the width separately would give 47 pixels and put the edge at 70.
  EXPECT_EQ(check.right, 69);
  EXPECT_EQ(check.bottom, 179);
  CDialog dialog(kDialogTemplate);
  ASSERT_TRUE(dialog.CreateWindowFromTemplate());
  RECT edit;
  dialog.GetDlgItem(1068)->GetWindowRect(&edit);
  EXPECT_EQ(edit.top, 114);  // 65 * 14 / 8 = 113.75
  EXPECT_EQ(edit.right, 203);  // 135 * 6 / 4 = 202.5
  // -3 * 6 / 4 is -4.5 and rounds away from zero to -5. Division by zero gives -1.
  EXPECT_EQ(MulDiv(-3, 6, 4), -5);
  EXPECT_EQ(MulDiv(1, 2, 0), -1);
}

TEST_F(DialogModelTest, AutoRadioButtonsClearOnlyTheirOwnGroup) {
  CPropertySheet sheet("Sheet");
  RecordingPage page(log, "p");
  sheet.AddPage(&page);
  ASSERT_TRUE(page.CreateWindowFromTemplate());
  // Sets the state directly without notifying the page, so 1048 does not appear in the log checked
  // at the end.
  page.CheckDlgButton(1048, BST_CHECKED);
  EXPECT_EQ(page.Perform(Act(DialogAction::Verb::Click, 1043)), "");
  EXPECT_EQ(page.IsDlgButtonChecked(1043), 1u);
  EXPECT_EQ(page.Perform(Act(DialogAction::Verb::Click, 1047)), "");
  EXPECT_EQ(page.IsDlgButtonChecked(1043), 0u);
  EXPECT_EQ(page.IsDlgButtonChecked(1047), 1u);
  EXPECT_EQ(page.IsDlgButtonChecked(1048), 1u);  // the other group keeps its choice
  EXPECT_EQ(page.GetCheckedRadioButton(1043, 1047), 1047);
  // Check boxes toggle; "check" reaches the state asked for.
  EXPECT_EQ(page.Perform(Act(DialogAction::Verb::Check, 1034, 1)), "");
  // The box is already checked, so this does nothing and sends no command. The log therefore has
  // two entries for 1034: the first check and the click below.
  EXPECT_EQ(page.Perform(Act(DialogAction::Verb::Check, 1034, 1)), "");
  EXPECT_EQ(page.IsDlgButtonChecked(1034), 1u);
  EXPECT_EQ(page.Perform(Act(DialogAction::Verb::Click, 1034)), "");
  EXPECT_EQ(page.IsDlgButtonChecked(1034), 0u);
  // A disabled control takes no click; a missing one is an error.
  page.GetDlgItem(1049)->EnableWindow(FALSE);
  // Perform returns an empty string when the action is acceptable and an error text when it is
  // not. A click on a disabled control counts as acceptable, but it changes nothing and sends no
  // command.
  EXPECT_EQ(page.Perform(Act(DialogAction::Verb::Click, 1049)), "");
  EXPECT_EQ(page.IsDlgButtonChecked(1049), 0u);
  EXPECT_NE(page.Perform(Act(DialogAction::Verb::Click, 1041)), "");
  EXPECT_EQ(page.GetDlgItem(1041), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"p command 1043/0", "p command 1047/0", "p command 1034/0",
                                           "p command 1034/0"}));
}

TEST_F(DialogModelTest, TrackbarsKeepThePositionInsideTheRange) {
  CPropertyPage page(kPageTemplate);
  ASSERT_TRUE(page.CreateWindowFromTemplate());
  CSliderCtrl slider;
  slider.Attach(&page, 1040);
  EXPECT_EQ(slider.GetRangeMax(), 100);
  EXPECT_EQ(slider.GetPageSize(), 20);
  slider.SetRange(0, 256);
  slider.SetTicFreq(16);
  // Returns the previous page size. It is still 20, so widening the range did not change it.
  EXPECT_EQ(slider.SetPageSize(16), 20);
  slider.SetPos(300);
  EXPECT_EQ(slider.GetPos(), 256);
  // Narrowing the range pulls the current position from 256 down to the new maximum.
  slider.SetRange(0, 3);
  EXPECT_EQ(slider.GetPos(), 3);
  slider.SetPos(-4);
  EXPECT_EQ(slider.GetPos(), 0);
  EXPECT_EQ(slider.GetPageSize(), 16);
  EXPECT_EQ(page.Perform(Act(DialogAction::Verb::Slider, 1040, 9)), "");
  EXPECT_EQ(slider.GetPos(), 3);
  // Control 1034 is a check box, so the slider verb is an error here, whereas a position outside a
  // trackbar's range is merely clamped.
  EXPECT_NE(page.Perform(Act(DialogAction::Verb::Slider, 1034, 1)), "");
}

TEST_F(DialogModelTest, OkApplyAndCancelReachThePagesMadeSoFarInOrder) {
  CPropertySheet sheet("Sheet");
  RecordingPage first(log, "p0"), second(log, "p1"), third(log, "p2");
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  sheet.AddPage(&third);
  // Chosen before the sheet runs, this makes the third page the first one to be created. A page
  // gets its window only when it is first shown.
  sheet.SetActivePage(2);
  std::vector<bool> applyEnabled;
  // The presenter is not passed to DoModal, so it has to exist before that call. The callback's
  // values match the state after each action: false after the tab, true after the click, and false
  // again once Apply has run.
  ScriptedPresenter runner({Act(DialogAction::Verb::Tab), Act(DialogAction::Verb::Click, 1043), Act(DialogAction::Verb::Apply),
                            Act(DialogAction::Verb::Apply), Act(DialogAction::Verb::Ok)},
                           [&](CDialogBase&) { applyEnabled.push_back(sheet.IsApplyEnabled()); });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(applyEnabled, (std::vector<bool>{false, true, false, false, false}));
  // The second page was never shown: it is neither applied nor made.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "p2 init", "p2 setactive",                         // the start page
                     "p2 killactive", "p0 init", "p0 setactive",        // tab 0
                     "p0 command 1043/0",                               // modified: Apply enabled
                     "p0 killactive", "p0 ok", "p2 ok",                 // Apply, in page order
                                                                        // the second Apply is disabled
                     "p0 killactive", "p0 ok", "p2 ok"}));              // OK
  // The pages' windows are gone when DoModal returns, although the page objects live on.
  EXPECT_FALSE(first.HasWindow());
  EXPECT_FALSE(second.HasWindow());
}

TEST_F(DialogModelTest, CancelResetsThePagesMadeAndAPageCanEndTheSheet) {
  CPropertySheet sheet("Sheet");
  RecordingPage first(log, "p0"), second(log, "p1"), third(log, "p2");
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  sheet.AddPage(&third);
  // The last argument is the page index, so this goes straight to the third page. Cancel then
  // reaches the two pages that were made, in page order and without asking the active one through
  // OnKillActive.
  ScriptedPresenter runner({Act(DialogAction::Verb::Tab, 0, 2), Act(DialogAction::Verb::Cancel)});
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(log, (std::vector<std::string>{"p0 init", "p0 setactive", "p0 killactive", "p2 init", "p2 setactive",
                                           "p0 cancel", "p2 cancel"}));
  // A page's OnOK may end the sheet with its own code: later pages are not applied.
  struct Ending : RecordingPage {
    using RecordingPage::RecordingPage;
    // EndDialog sets the result that DoModal returns, 10 in place of IDOK, and stops the sheet
    // from going on to the next page.
    void OnOK() override {
      RecordingPage::OnOK();
      GetParentSheet()->EndDialog(10);
    }
  };
  log.clear();
  CPropertySheet other("Other");
  Ending ending(log, "e0");
  RecordingPage after(log, "e1");
  other.AddPage(&ending);
  other.AddPage(&after);
  // The tab creates the second page first. Without that, its missing "ok" would prove nothing,
  // because pages never shown are not applied anyway.
  ScriptedPresenter both({Act(DialogAction::Verb::Tab, 0, 1), Act(DialogAction::Verb::Ok)});
  EXPECT_EQ(other.DoModal(), 10);
  EXPECT_EQ(log.back(), "e0 ok");
}

TEST_F(DialogModelTest, HeadlessRunPrintsOpenAndCloseAndTakesTheEventsVerbs) {
  // No output stream is set, but the lines are still collected and can be read from Lines().
  platform.Dialogs().SetOutput(nullptr);
  // The text verb takes the rest of the line as one argument, so the space in the path survives.
  EventScriptResult script = ParseEventScript(
      "5 dialog text 1068 C:\\shots\\my shot.bmp\n"
      "6 dialog ok\n");
  ASSERT_TRUE(script.ok()) << script.error;
  ASSERT_EQ(script.events.size(), 2u);
  EXPECT_EQ(script.events[0].dialog.text, "C:\\shots\\my shot.bmp");
  platform.Windows().SetEvents(script.events);
  CDialog dialog(kDialogTemplate);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(platform.Dialogs().Lines(),
            (std::vector<std::string>{"dialog open Screen save", "dialog close Screen save 1"}));
  EXPECT_TRUE(platform.Dialogs().Error().empty());
  // A verb with no dialog open is an error of the events file.
  EXPECT_FALSE(platform.Dialogs().Queue(Act(DialogAction::Verb::Ok), "7 dialog ok"));
  EXPECT_EQ(platform.Dialogs().Error(), "7 dialog ok: no dialog is open");
}

TEST(EventScriptDialogVerbs, MalformedVerbsNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The wrong counts, values and names each give their own message, and all of them start with the
  // line number.
  const Case cases[] = {
      {"1 dialog\n", "line 1: dialog takes a verb"},
      {"1 dialog push 3\n", "line 1: unknown dialog verb \"push\""},
      {"1 dialog check 1034 2\n", "line 1: dialog check takes 0 or 1"},
      {"1 dialog slider 1040\n", "line 1: dialog slider takes 2 argument(s)"},
      {"1 dialog ok now\n", "line 1: dialog ok takes 0 argument(s)"},
      {"1 dialog folder\n", "line 1: dialog folder takes 1 argument(s)"},
      {"1 dialog click x\n", "line 1: bad control id \"x\""},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseEventScript(c.text).error, c.error) << c.text;
  // Events come back ordered by their leading number and not by their place in the text: the
  // slider line is written last but has the lowest number, so it is first.
  EventScriptResult ok = ParseEventScript("3 dialog tab 2\n4 dialog folder /tmp/a b\n2 dialog slider 1039 128\n");
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok.events[0].dialog.verb, DialogAction::Verb::Slider);
  EXPECT_EQ(ok.events[0].dialog.value, 128);
  EXPECT_EQ(ok.events[1].dialog.value, 2);
  EXPECT_EQ(ok.events[2].dialog.text, "/tmp/a b");
}

}  // namespace
