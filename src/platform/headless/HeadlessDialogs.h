// Dialogs and property sheets of a headless run: the dialog model alone,
// driven by the events file's dialog verbs. Each dialog prints
// "dialog open CAPTION" when it opens and "dialog close CAPTION CODE" when
// it ends. While one is open the clock moves a millisecond per turn of its
// loop, the screen window is painted, and the actions that have come due
// act on the dialog on top.
#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "platform/api/DialogModal.h"

class CHeadlessDialogs final : public IDialogPresenter {
 public:
  // Takes an action for the dialog on top; false (an error of the events
  // file) when no dialog is open.
  bool Queue(const DialogAction& action, const std::string& line);
  // The first error of the events file's dialog verbs, empty when none.
  const std::string& Error() const { return error_; }
  // Where the open and close lines go; null prints nothing.
  void SetOutput(std::FILE* output) { output_ = output; }
  // The lines printed so far.
  const std::vector<std::string>& Lines() const { return lines_; }

  void Opened(CDialogBase& dialog) override;
  void RunModalLoop(CDialogBase& dialog) override;
  void Closed(CDialogBase& dialog, INT_PTR code) override;

 private:
  struct Pending {
    DialogAction action;
    std::string line;
  };
  void Print(const std::string& line);
  void Fail(const std::string& error);
  void RunDueActions();

  std::deque<Pending> pending_;
  std::string error_;
  std::FILE* output_ = stdout;
  std::vector<std::string> lines_;
};
