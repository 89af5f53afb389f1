// Documents a headless run opens: recorded (and traced as "open TARGET")
// instead of being handed to a desktop program.
#pragma once

#include <string>
#include <vector>

#include "platform/api/Shell.h"

class CHeadlessShell final : public IShellBackend {
 public:
  bool OpenDocument(const std::string& target) override;

  // Whether a program takes the documents (as if one were associated).
  void SetAssociated(bool associated) { associated_ = associated; }
  const std::vector<std::string>& Opened() const { return opened_; }

 private:
  bool associated_ = true;
  std::vector<std::string> opened_;
};
