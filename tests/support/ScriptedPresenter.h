// A dialog presenter of tests: as soon as a dialog runs it performs the
// actions one by one, calling back after each (where a test reads the state
// the action left), until the dialog ends.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/api/DialogModal.h"

inline DialogAction Act(DialogAction::Verb verb, int id = 0, int value = 0) {
  DialogAction action;
  action.verb = verb;
  action.id = id;
  action.value = value;
  return action;
}

struct ScriptedPresenter : IDialogPresenter {
  explicit ScriptedPresenter(std::vector<DialogAction> list, std::function<void(CDialogBase&)> after = {})
      : actions(std::move(list)), afterEach(std::move(after)), previous(GetDialogPresenter()) {
    SetDialogPresenter(this);
  }
  ~ScriptedPresenter() override { SetDialogPresenter(previous); }

  std::vector<DialogAction> actions;
  std::function<void(CDialogBase&)> afterEach;
  std::vector<std::string> opened;
  IDialogPresenter* previous;

  void Opened(CDialogBase& dialog) override { opened.push_back(dialog.CaptionUtf8()); }
  void Closed(CDialogBase&, INT_PTR) override {}
  void RunModalLoop(CDialogBase& dialog) override {
    for (const DialogAction& action : actions) {
      EXPECT_EQ(dialog.Perform(action), "");
      if (afterEach) afterEach(dialog);
      if (dialog.HasEnded()) return;
    }
  }
};
