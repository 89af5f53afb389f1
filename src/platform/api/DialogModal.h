// What dialogs and property sheets share: the modal run, the stack of open
// dialogs, the user's actions as the model receives them, and the presenter
// that shows them (GTK on the desktop, the events file headless). While a
// dialog runs, its owner takes no input and the game gets no idle pass; the
// presenter keeps the game window painted.
#pragma once

#include <string>
#include <vector>

#include "platform/api/WinTypes.h"

class CDialogBase;

// One action of the user on the dialog on top.
struct DialogAction {
  enum class Verb { Click, DoubleClick, Check, Slider, Select, Text, Tab, Ok, Apply, Cancel, Folder };
  Verb verb = Verb::Click;
  int id = 0;     // the control (click, dblclick, check, slider, select, text)
  int value = 0;  // check state, slider position, list index, tab index
  std::string text;  // the edit text or the folder (UTF-8 from outside; converted by the model)
};

class IDialogPresenter {
 public:
  virtual ~IDialogPresenter() = default;
  virtual void Opened(CDialogBase& dialog) = 0;
  // Runs until the dialog has ended (or the program is asked to quit).
  virtual void RunModalLoop(CDialogBase& dialog) = 0;
  virtual void Closed(CDialogBase& dialog, INT_PTR code) = 0;
  // The model changed under the presentation (a control, a page, a tab).
  virtual void Changed(CDialogBase&) {}
};

// Null: no dialog can be shown, and DoModal returns -1 at once.
void SetDialogPresenter(IDialogPresenter* presenter);
IDialogPresenter* GetDialogPresenter();

class CDialogBase {
 public:
  CDialogBase() = default;
  virtual ~CDialogBase();
  CDialogBase(const CDialogBase&) = delete;
  CDialogBase& operator=(const CDialogBase&) = delete;

  // The caption in code-page bytes, and in UTF-8 for the presentation.
  virtual std::string Caption() const = 0;
  std::string CaptionUtf8() const;
  // Applies a user action; an empty answer when it was understood, else why not.
  virtual std::string Perform(const DialogAction& action) = 0;
  // True for the folder picker, which the desktop shows as its own chooser.
  virtual bool IsFolderPicker() const { return false; }

  bool HasEnded() const { return ended_; }
  INT_PTR EndCode() const { return endCode_; }
  // Sets the code the modal run returns; the dialog closes when the handler returns.
  void EndDialog(int code);
  // Tells the presenter that something shown has changed.
  void NotifyChanged();

 protected:
  // Opens the window (Open), shows it, runs the presenter's loop until it
  // ends, closes it (Close) and returns its code; -1 when it cannot be shown.
  INT_PTR RunModal();
  virtual bool Open() = 0;
  virtual void Close() = 0;

 private:
  bool ended_ = false;
  INT_PTR endCode_ = -1;
};

// The open modal dialogs, the innermost last.
const std::vector<CDialogBase*>& OpenDialogs();
CDialogBase* TopDialog();
// An answer for a model action that the dialog cannot take.
std::string DialogActionError(const DialogAction& action, const std::string& why);
