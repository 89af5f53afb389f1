// Cursor, click-region and confirmation opcodes: the cursors the cursor
// manager holds, the cursor's clip and position, the regions and hit masks
// of the main window's click regions, and the confirmation screen's question.
#include <array>

#include "data/LanguageTable.h"
#include "interpreter/ScenarioHost.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/MessageBox.h"
#include "platform/api/WinApp.h"
#include "platform/api/Window.h"
#include "window/ClickRegions.h"
#include "window/CursorManager.h"

namespace {

constexpr int kRegionCount = CClickRegions::kRegionCount;
constexpr BYTE kWaitForSelection = 2;
constexpr BYTE kCancellable = 1;
constexpr BYTE kReleaseMode = 4;
constexpr LONG kConfirmTextLimit = 255;

// Four value operands: left, top, right, bottom.
RECT ReadRect(CScenarioInterpreter& interpreter) {
  RECT rect;
  rect.left = interpreter.ReadValue();
  rect.top = interpreter.ReadValue();
  rect.right = interpreter.ReadValue();
  rect.bottom = interpreter.ReadValue();
  return rect;
}

}  // namespace

// ---- Cursors ----------------------------------------------------------------

int CScenarioInterpreter::OpCursorLoad(DWORD) {
  const BYTE slot = ReadByte();
  char file[kNameOperandSize];
  ReadName(file);
  if (CCursorManager* cursors = host.GetCursorManager()) cursors->LoadCursorFile(slot, file);
  CompleteInstruction();
  return 1;
}

// An unsigned byte: ids 32 and up wrap onto the system cursors.
int CScenarioInterpreter::OpCursorSelect(DWORD) {
  const BYTE id = ReadByte();
  if (CCursorManager* cursors = host.GetCursorManager()) cursors->SetDefault(id);
  CompleteInstruction();
  return 1;
}

int CScenarioInterpreter::OpCursorClip(DWORD) {
  const RECT rect = ReadRect(*this);
  const bool free = rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
  host.SetCursorClip(free ? nullptr : &rect);
  CompleteInstruction();
  return 1;
}

int CScenarioInterpreter::OpCursorPosition(DWORD) {
  POINT point;
  point.x = ReadValue();
  point.y = ReadValue();
  if (HWND window = host.GetMainWindowHandle()) {
    ClientToScreen(window, &point);
    SetCursorPos(point.x, point.y);
  }
  CompleteInstruction();
  return 1;
}

// The current slot's id; -15 while no cursor has been shown.
int CScenarioInterpreter::OpGetCursor(DWORD) {
  const LONG variable = ReadValue();
  if (CCursorManager* cursors = host.GetCursorManager())
    SetVariable(variable, cursors->currentSlot + CCursorManager::kFirstId);
  CompleteInstruction();
  return 1;
}

// ---- Click regions ----------------------------------------------------------

int CScenarioInterpreter::OpRegion(DWORD) {
  const BYTE region = ReadByte();
  const RECT rect = ReadRect(*this);
  const BYTE conditionKind = ReadByte();
  const WORD conditionIndex = ReadWord();
  const BYTE red = ReadByte();
  const BYTE green = ReadByte();
  const BYTE blue = ReadByte();
  if (CClickRegions* regions = host.GetClickRegions())
    regions->SetRegion(region, rect, conditionKind, conditionIndex, red, green, blue);
  CompleteInstruction();
  return 1;
}

// A waiting selection keeps the instruction pending until the main window
// ends it; a poll completes at once. Without regions nothing could end the
// wait, so the instruction completes.
int CScenarioInterpreter::OpWaitRegion(DWORD) {
  const WORD resultVariable = ReadWord();
  const WORD extraVariable = ReadWord();
  const BYTE count = ReadByte();
  const BYTE flags = ReadByte();
  const bool cancellable = (flags & kCancellable) != 0;
  CClickRegions* regions = host.GetClickRegions();
  if (regions && (flags & kWaitForSelection)) {
    regions->BeginRegionSelect(resultVariable, extraVariable, count, cancellable);
    return 1;
  }
  if (regions) regions->PollRegionSelect(resultVariable, extraVariable, count, cancellable, (flags & kReleaseMode) != 0);
  CompleteInstruction();
  return 1;
}

int CScenarioInterpreter::OpRegionLinks(DWORD) {
  const BYTE region = ReadByte();
  std::array<LONG, 8> links;
  for (LONG& link : links) link = ReadValue();
  if (CClickRegions* regions = host.GetClickRegions()) regions->SetRegionLinks(region, links);
  CompleteInstruction();
  return 1;
}

// The C remainder keeps the sign: -1 keeps the previous default.
int CScenarioInterpreter::OpRegionFocus(DWORD) {
  const LONG region = ReadValue() % kRegionCount;
  if (CClickRegions* regions = host.GetClickRegions()) regions->ResetRegionSelection(region);
  CompleteInstruction();
  return 1;
}

int CScenarioInterpreter::OpLayoutPicture(DWORD) {
  char image[kLongNameOperandSize];
  ReadLongName(image);
  const LONG x = ReadValue();
  const LONG y = ReadValue();
  CClickRegions* regions = host.GetClickRegions();
  if (regions && !regions->BuildHitMaskFromImage(image, x, y))
    AfxMessageBox(g_languageTable.layoutPictureNotLoaded, MB_OK);
  CompleteInstruction();
  return 1;
}

int CScenarioInterpreter::OpFreeMask(DWORD) {
  if (CClickRegions* regions = host.GetClickRegions()) regions->FreeHitMask();
  CompleteInstruction();
  return 1;
}

int CScenarioInterpreter::OpLayerMask(DWORD) {
  std::array<LONG, 9> v;
  for (LONG& value : v) value = ReadValue();
  if (CClickRegions* regions = host.GetClickRegions())
    regions->BuildHitMaskFromLayer(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8] != 0);
  CompleteInstruction();
  return 1;
}

// ---- Confirmation -----------------------------------------------------------

// The text is read and not shown: the screen's picture asks the question.
// When the screen cannot open, no answer would ever come, so the answer is no.
int CScenarioInterpreter::OpConfirm(DWORD) {
  const LONG variable = ReadValue();
  ReadLine(kConfirmTextLimit);
  const BYTE mode = ReadByte();
  dialogTargetVariable = static_cast<DWORD>(variable);
  if (!host.OpenConfirmation(mode, "", ConfirmDialogCallback, this)) OnDialogAnswer(0);
  return 1;
}

void CScenarioInterpreter::OnDialogAnswer(LONG answer) {
  SetVariable(static_cast<LONG>(dialogTargetVariable), answer);
  CompleteInstruction();
}

int ConfirmDialogCallback(int answer, void* context) {
  if (context) static_cast<CScenarioInterpreter*>(context)->OnDialogAnswer(answer);
  return 1;
}
