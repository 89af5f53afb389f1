// Message boxes of a headless run: each box is recorded, printed on the output
// as "msgbox CAPTION | TEXT | TYPE" and answered by the run's policy.
#pragma once

#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/api/MessageBox.h"

class CHeadlessMessageBoxes final : public IMessageBoxBackend {
 public:
  // The button the policy presses; a box without that button gets its default.
  enum class Policy { Ok, Yes, No, Cancel };

  struct Record {
    MessageBoxRequest request;
    int answer = 0;
  };

  static std::optional<Policy> ParsePolicy(std::string_view name);

  int Show(const MessageBoxRequest& request) override;

  void SetPolicy(Policy policy) { policy_ = policy; }
  // Where boxes are printed; null prints nothing.
  void SetOutput(std::FILE* output) { output_ = output; }
  const std::vector<Record>& Records() const { return records_; }
  void ClearRecords() { records_.clear(); }

 private:
  int Answer(UINT type) const;

  Policy policy_ = Policy::Ok;
  std::FILE* output_ = stdout;
  std::vector<Record> records_;
};
