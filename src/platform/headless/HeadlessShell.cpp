/*
 * Traces each request, but records only those an associated program would take.
 */
#include "platform/headless/HeadlessShell.h"

#include "platform/api/Trace.h"

bool CHeadlessShell::OpenDocument(const std::string& target) {
  TraceLine("open " + target);
  if (!associated_) return false;
  opened_.push_back(target);
  return true;
}
