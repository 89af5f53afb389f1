// The audio compression manager as the sound code uses it: the list of
// installed codec drivers and their details. The one driver here is the
// program's own ADPCM codec, described by the names and ids the callers look
// for.
#pragma once

#include "platform/api/WinTypes.h"

using MMRESULT = UINT;
using DWORD_PTR = std::uintptr_t;
struct HACMDRIVERID__;
using HACMDRIVERID = HACMDRIVERID__*;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;

constexpr DWORD ACM_DRIVERENUMF_NOLOCAL = 0x40000000;
constexpr DWORD ACM_DRIVERENUMF_DISABLED = 0x80000000;

constexpr DWORD ACMDRIVERDETAILS_SUPPORTF_CODEC = 0x00000001;
constexpr DWORD ACMDRIVERDETAILS_SUPPORTF_CONVERTER = 0x00000002;
constexpr DWORD ACMDRIVERDETAILS_SUPPORTF_FILTER = 0x00000004;
constexpr DWORD ACMDRIVERDETAILS_SUPPORTF_LOCAL = 0x40000000;
constexpr DWORD ACMDRIVERDETAILS_SUPPORTF_DISABLED = 0x80000000;

struct ACMDRIVERDETAILSA {
  DWORD cbStruct = 0;  // set by the caller to the size of the structure
  DWORD fccType = 0;
  DWORD fccComp = 0;
  WORD wMid = 0;
  WORD wPid = 0;
  DWORD vdwACM = 0;
  DWORD vdwDriver = 0;
  DWORD fdwSupport = 0;
  DWORD cFormatTags = 0;
  DWORD cFilterTags = 0;
  HICON hicon = nullptr;
  char szShortName[32] = {};
  char szLongName[128] = {};
  char szCopyright[80] = {};
  char szLicensing[128] = {};
  char szFeatures[512] = {};
};

// Returning FALSE from the callback ends the enumeration.
using ACMDRIVERENUMCB = BOOL (*)(HACMDRIVERID driver, DWORD_PTR instance, DWORD support);

MMRESULT acmDriverEnum(ACMDRIVERENUMCB callback, DWORD_PTR instance, DWORD flags);
MMRESULT acmDriverDetailsA(HACMDRIVERID driver, ACMDRIVERDETAILSA* details, DWORD flags);
