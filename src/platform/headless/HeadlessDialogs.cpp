/*
 * Keeps dialog actions in a queue until the modal loop hands them, oldest first, to the dialog on
 * top. Each turn of the loop pumps the platform, which can queue more actions, and then performs
 * what is waiting. The first failure is kept and posts a quit, which also ends the loop.
 */
#include "platform/headless/HeadlessDialogs.h"

#include "platform/api/MessageQueue.h"
#include "platform/api/Trace.h"
#include "platform/api/Window.h"

bool CHeadlessDialogs::Queue(const DialogAction& action, const std::string& line) {
  if (!TopDialog()) {
    Fail(line + ": no dialog is open");
    return false;
  }
  pending_.push_back({action, line});
  return true;
}

void CHeadlessDialogs::Print(const std::string& line) {
  lines_.push_back(line);
  TraceLine(line);
  if (output_) {
    std::fprintf(output_, "%s\n", line.c_str());
    std::fflush(output_);
  }
}

// The run ends: the events file asked for what cannot be done.
void CHeadlessDialogs::Fail(const std::string& error) {
  // Later errors are dropped, so Error() keeps the first cause.
  if (!error_.empty()) return;
  error_ = error;
  TraceLine("events error: " + error);
  PostQuitMessage(0);
}

void CHeadlessDialogs::Opened(CDialogBase& dialog) { Print("dialog open " + dialog.CaptionUtf8()); }

void CHeadlessDialogs::Closed(CDialogBase& dialog, INT_PTR code) {
  Print("dialog close " + dialog.CaptionUtf8() + " " + std::to_string(code));
}

void CHeadlessDialogs::RunDueActions() {
  while (!pending_.empty()) {
    CDialogBase* top = TopDialog();
    // Actions behind one that ended the dialog stay queued for whichever dialog is on top next.
    if (!top || top->HasEnded()) return;
    // Taken off the queue before it runs, so a nested modal loop started by the action would not
    // perform it again.
    Pending next = pending_.front();
    pending_.pop_front();
    TraceLine("dialog action " + next.line);
    std::string error = top->Perform(next.action);
    if (!error.empty()) Fail(next.line + ": " + error);
  }
}

void CHeadlessDialogs::RunModalLoop(CDialogBase& dialog) {
  while (!dialog.HasEnded() && !IsQuitPosted()) {
    PumpPlatformEvents();
    RunDueActions();
    // The game window keeps painting behind the dialog.
    if (HWND screen = GetScreenWindow()) UpdateWindow(screen);
  }
}
