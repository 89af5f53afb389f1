/*
 * Answers each box at once: the policy names a button, the box's type confirms or replaces it, and
 * the answer is recorded and traced before it is returned.
 */
#include "platform/headless/HeadlessMessageBoxes.h"

#include <algorithm>

#include "platform/api/Trace.h"

std::optional<CHeadlessMessageBoxes::Policy> CHeadlessMessageBoxes::ParsePolicy(std::string_view name) {
  // The match is exact and in lower case; other text, the empty string included, gives nullopt.
  if (name == "ok") return Policy::Ok;
  if (name == "yes") return Policy::Yes;
  if (name == "no") return Policy::No;
  if (name == "cancel") return Policy::Cancel;
  return std::nullopt;
}

int CHeadlessMessageBoxes::Answer(UINT type) const {
  int wanted = IDOK;
  switch (policy_) {
    case Policy::Ok: wanted = IDOK; break;
    case Policy::Yes: wanted = IDYES; break;
    case Policy::No: wanted = IDNO; break;
    case Policy::Cancel: wanted = IDCANCEL; break;
  }
  // The policy's button counts only if the box has it: under policy Yes, an MB_OK box has no Yes
  // button and gets its default, IDOK.
  std::vector<int> buttons = MessageBoxButtons(type);
  if (std::find(buttons.begin(), buttons.end(), wanted) != buttons.end()) return wanted;
  return MessageBoxDefaultButton(type);
}

int CHeadlessMessageBoxes::Show(const MessageBoxRequest& request) {
  int answer = Answer(request.type);
  records_.push_back({request, answer});
  TraceLine("msgbox " + request.caption + " | " + request.text + " | " + std::to_string(request.type) + " -> " +
            MessageBoxButtonLabel(answer));
  if (output_) {
    std::fprintf(output_, "msgbox %s | %s | %u\n", request.caption.c_str(), request.text.c_str(), request.type);
    std::fflush(output_);
  }
  return answer;
}
