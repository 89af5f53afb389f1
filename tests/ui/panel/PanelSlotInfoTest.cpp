/*
 * Reads the title, excerpt and time of save slots through static panel calls, which get the
 * interpreter from the global panel host. Slot -1 means the game being played, so its texts come
 * from the save info set in the interpreter. The host must be set before these calls and is
 * cleared after each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "save/SaveRecord.h"
#include "support/ScenarioRig.h"
#include "ui/panel/PanelHost.h"
#include "ui/panel/UiPanel.h"

namespace {

class InterpreterHost : public CPanelHost {
 public:
  explicit InterpreterHost(CScenarioInterpreter* interpreter) : interpreter_(interpreter) {}
  CScriptState* GetInterpreter() override { return interpreter_; }

 private:
  CScenarioInterpreter* interpreter_;
};

class PanelSlotInfoTest : public ::testing::Test {
 protected:
  void SetUp() override { SetPanelHost(&host_); }
  void TearDown() override { SetPanelHost(nullptr); }

  // The order matters: host_ takes its pointer from rig_, so the rig must be built first and
  // destroyed last.
  ScenarioRig rig_;
  InterpreterHost host_{rig_.interpreter.get()};
};

// The halves come from save-file bytes, which need not hold a zero.
TEST_F(PanelSlotInfoTest, TitleAndExcerptStopAt79BytesOfTheirHalf) {
  std::vector<BYTE> info(kSaveInfoSize, 'T');
  // Neither half contains a zero, so only the limit of 79 can end the text.
  std::memset(info.data() + kSaveInfoHalf, 'E', kSaveInfoHalf);
  rig_.Interp().SetSaveInfo(info.data());
  auto title = std::make_unique<char[]>(CUiPanel::kSlotTextSize);
  auto excerpt = std::make_unique<char[]>(CUiPanel::kSlotTextSize);
  ASSERT_TRUE(CUiPanel::GetSlotTitle(-1, title.get()));
  ASSERT_TRUE(CUiPanel::GetSlotExcerpt(-1, excerpt.get()));
  EXPECT_EQ(std::string(title.get()), std::string(79, 'T'));
  EXPECT_EQ(std::string(excerpt.get()), std::string(79, 'E'));

  rig_.Interp().SetSaveInfoTitle("Chapter 2");
  ASSERT_TRUE(CUiPanel::GetSlotTitle(-1, title.get()));
  EXPECT_STREQ(title.get(), "Chapter 2");
}

TEST_F(PanelSlotInfoTest, OnlySlotsHoldingAGameAnswer) {
  SYSTEMTIME time{};
  EXPECT_TRUE(CUiPanel::GetSlotTime(-1, &time)) << "the game being played is always there";
  EXPECT_GT(time.wYear, 2000);
  char text[CUiPanel::kSlotTextSize];
  // Nothing has been saved here, so ordinary slot numbers fail too; -2 shows that not every
  // negative number means the running game.
  for (int slot : {0, 59, 60, -2}) {
    EXPECT_FALSE(CUiPanel::GetSlotTime(slot, &time)) << slot;
    EXPECT_FALSE(CUiPanel::GetSlotTitle(slot, text)) << slot;
  }
  SetPanelHost(nullptr);
  EXPECT_FALSE(CUiPanel::GetSlotTime(-1, &time)) << "no interpreter, no game";
}

}  // namespace
