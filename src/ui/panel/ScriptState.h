// What the panels and message windows ask of the running script: the
// instruction in progress, the skip, auto and read modes, the read marks, the
// flags, variables and message flags, and the games in the save slots. The
// interpreter answers it; the panels never see more of the interpreter.
#pragma once

#include "platform/api/LocalTime.h"
#include "platform/api/WinTypes.h"

class CFlagTable;
class CVariableTable;

class CScriptState {
 public:
  virtual ~CScriptState() = default;

  // Releases the pending instruction.
  virtual void CompleteInstruction() = 0;
  virtual LONG GetPendingOpcode() const = 0;

  virtual bool IsTypingDelayOn() const = 0;
  virtual bool IsSkipping(bool ignoreCtrl) const = 0;
  virtual bool IsCtrlSkipping() const = 0;
  virtual bool IsReadSkipActive(bool strict) const = 0;
  virtual bool IsShiftMode() const = 0;
  virtual bool IsAutoMode() const = 0;
  virtual void SetRunning(BYTE on) = 0;

  // The read marks of the current message.
  virtual BYTE GetReadState() const = 0;
  virtual void SetReadState(BYTE bits) = 0;

  virtual bool TestFlag(DWORD i) const = 0;
  virtual void SetVariable(LONG i, LONG value) = 0;
  virtual CVariableTable* GetVariables() = 0;
  virtual CFlagTable* GetMessageFlags() = 0;

  // Games in the save slots; the thumbnail shows the displayed screen (-1) or a layer.
  virtual bool SaveGame(int slot, int thumbnailLayer = -1) = 0;
  virtual bool LoadGameAndRefresh(int slot) = 0;
  virtual bool GetSlotInfo(int slot, BYTE* buffer) const = 0;  // 160 bytes
  virtual bool GetSlotTime(int slot, SYSTEMTIME* time) const = 0;
  virtual void SetSaveInfoTitle(const char* text) = 0;
  virtual void SetSaveInfoText(const char* text) = 0;
};
