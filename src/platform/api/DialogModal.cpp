/*
 * Runs dialogs modally for the classes derived from CDialogBase. RunModal disables the screen
 * window, opens the dialog, puts it on a stack shared by all dialogs and hands control to the
 * registered presenter, whose loop is expected to return once EndDialog has set the ended flag.
 * Closing then goes in reverse, with the owner enabled last.
 */
#include "platform/api/DialogModal.h"

#include <algorithm>
#include <atomic>

#include "platform/api/CodePage.h"
#include "platform/api/MessageQueue.h"
#include "platform/api/Window.h"

namespace {

std::atomic<IDialogPresenter*> g_presenter{nullptr};

std::vector<CDialogBase*>& Stack() {
  static std::vector<CDialogBase*> stack;
  return stack;
}

// The dialog's owner takes no input while it is open, as a modal box's does.
class OwnerDisabled {
 public:
  // An owner that is already disabled, as under a nested dialog, leaves disabled_ false, so the
  // inner dialog's end does not enable it while the outer one still runs.
  OwnerDisabled() : owner_(GetScreenWindow()), disabled_(owner_ && IsWindowEnabled(owner_)) {
    if (disabled_) EnableWindow(owner_, FALSE);
    EnterModalLoop();
  }
  ~OwnerDisabled() {
    LeaveModalLoop();
    if (disabled_ && IsWindow(owner_)) EnableWindow(owner_, TRUE);
  }
  OwnerDisabled(const OwnerDisabled&) = delete;
  OwnerDisabled& operator=(const OwnerDisabled&) = delete;

 private:
  HWND owner_;
  bool disabled_;
};

}  // namespace

void SetDialogPresenter(IDialogPresenter* presenter) { g_presenter.store(presenter); }
IDialogPresenter* GetDialogPresenter() { return g_presenter.load(); }

CDialogBase::~CDialogBase() {
  auto& stack = Stack();
  // Matters for a dialog destroyed while still listed; otherwise nothing matches and the stack
  // stays as it is.
  stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

std::string CDialogBase::CaptionUtf8() const { return ConvertToUtf8(GetTextCodePage(), Caption()); }

void CDialogBase::EndDialog(int code) {
  ended_ = true;
  endCode_ = code;
}

void CDialogBase::NotifyChanged() {
  if (IDialogPresenter* presenter = GetDialogPresenter()) presenter->Changed(*this);
}

INT_PTR CDialogBase::RunModal() {
  IDialogPresenter* presenter = GetDialogPresenter();
  if (!presenter) return -1;
  // Reset before Open, so that an EndDialog called from there or from Opened still counts and
  // skips the loop.
  ended_ = false;
  endCode_ = -1;
  OwnerDisabled owner;
  if (!Open()) return -1;
  Stack().push_back(this);
  presenter->Opened(*this);
  if (!ended_) presenter->RunModalLoop(*this);
  // Asked to quit before the dialog ended: it closes without an answer.
  const INT_PTR code = ended_ ? endCode_ : -1;
  presenter->Closed(*this, code);
  auto& stack = Stack();
  stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
  Close();
  return code;
}

const std::vector<CDialogBase*>& OpenDialogs() { return Stack(); }

CDialogBase* TopDialog() { return Stack().empty() ? nullptr : Stack().back(); }

std::string DialogActionError(const DialogAction& action, const std::string& why) {
  return why + (action.id ? " (control " + std::to_string(action.id) + ")" : std::string());
}
