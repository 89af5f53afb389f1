// The opcodes that write text into layers: the layer text font's size and
// style, and byte-coded strings.
#include "graphics/LayerManager.h"
#include "interpreter/ScenarioHost.h"
#include "interpreter/ScenarioInterpreter.h"

namespace {

// The layer, x and y values before the coded bytes.
constexpr LONG kDrawTextOperandBytes = 12;

}  // namespace

int CScenarioInterpreter::OpTextSize(DWORD) {
  const LONG size = ReadValue();
  if (CLayerManager* layers = host.GetLayerManager()) layers->SetFontSize(size);
  return Completed();
}

int CScenarioInterpreter::OpTextStyle(DWORD) {
  const BYTE bits = ReadByte();
  if (CLayerManager* layers = host.GetLayerManager()) layers->SetFontStyle(bits & 1, (bits >> 1) & 1);
  return Completed();
}

// The coded bytes are the rest of the instruction, its last byte included.
int CScenarioInterpreter::OpDrawText(DWORD length) {
  const LONG n = ReadValue();
  const LONG x = ReadValue();
  const LONG y = ReadValue();
  const LONG count = static_cast<LONG>(length) - static_cast<LONG>(InstructionHeaderSize()) - kDrawTextOperandBytes;
  if (CLayerManager* layers = host.GetLayerManager())
    layers->DrawCodedText(n, x, y, CurrentBytes(), TextBytesAvailable(count));
  return Completed();
}
