// Opening a document with the program the desktop associates with it. The
// document is a path (Windows style, resolved without case, relative ones
// from the current folder) or an address with a scheme such as "https:".
// Nothing passes through a shell: the opener receives the document as one
// argument.
#pragma once

#include <string>

#include "platform/api/WinTypes.h"

constexpr INT_PTR SE_ERR_FILE_NOT_FOUND = 2;
constexpr INT_PTR SE_ERR_NOASSOC = 31;

// Above 32 when the document was handed to its program; SE_ERR_FILE_NOT_FOUND
// for a path that names nothing; SE_ERR_NOASSOC when no program took it or
// the operation is not "open". Parameters, folder and show command are not used.
HINSTANCE ShellExecuteA(HWND owner, const char* operation, const char* file, const char* parameters,
                        const char* directory, int showCommand);

// What opens a resolved document (an absolute host path or an address).
// Without a backend the desktop's opener, xdg-open, is started for it.
class IShellBackend {
 public:
  virtual ~IShellBackend() = default;
  // False when no program takes the document.
  virtual bool OpenDocument(const std::string& target) = 0;
};

void SetShellBackend(IShellBackend* backend);
