// Dialogs and property sheets on the desktop with GTK 3: a dialog is a
// window of widgets at its controls' places, a sheet a notebook of its pages
// with OK, Cancel and Apply, the folder picker GTK's folder chooser. The
// model stays the truth: the widgets show it and hand the player's actions
// back to it. While one is open the game window is still painted.
#pragma once

#include <memory>
#include <vector>

#include "platform/api/DialogModal.h"

class CGtkDialogs final : public IDialogPresenter {
 public:
  CGtkDialogs();
  ~CGtkDialogs() override;
  CGtkDialogs(const CGtkDialogs&) = delete;
  CGtkDialogs& operator=(const CGtkDialogs&) = delete;

  // False when GTK found no display; then no dialog can be shown.
  bool Started() const { return started_; }

  void Opened(CDialogBase& dialog) override;
  void RunModalLoop(CDialogBase& dialog) override;
  void Closed(CDialogBase& dialog, INT_PTR code) override;
  void Changed(CDialogBase& dialog) override;

  struct Shown;

 private:
  Shown* Find(const CDialogBase& dialog) const;

  bool started_ = false;
  std::vector<std::unique_ptr<Shown>> shown_;  // the dialogs on screen, the innermost last
};
