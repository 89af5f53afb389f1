// The audio compression manager as the sound code uses it: the list of
// installed codec drivers and their details, the registration of a window
// for driver notifications, format suggestions and conversion streams. The
// one driver here is the program's own ADPCM codec (AdpcmCodec.h),
// described by the names and ids the callers look for; it converts IMA
// ADPCM and MS ADPCM to 16-bit PCM of the same channels and rate.
// Conversions run synchronously.
#pragma once

#include "platform/api/MultimediaResults.h"
#include "platform/api/WaveFormat.h"
#include "platform/api/WinTypes.h"

struct HACMDRIVERID__;
using HACMDRIVERID = HACMDRIVERID__*;
struct HACMDRIVER__;
using HACMDRIVER = HACMDRIVER__*;
struct HACMSTREAM__;
using HACMSTREAM = HACMSTREAM__*;
using HACMOBJ = void*;

constexpr MMRESULT ACMERR_NOTPOSSIBLE = 512;
constexpr MMRESULT ACMERR_BUSY = 513;
constexpr MMRESULT ACMERR_UNPREPARED = 514;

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

// The version as 0xMMmmbbbb (major, minor, build).
DWORD acmGetVersion();

// Registers a window for driver notifications (ACM_DRIVERADDF_NOTIFYHWND with
// the window in lParam and the message in priority); the driver list here
// never changes, so no notification is ever sent.
constexpr DWORD ACM_DRIVERADDF_NOTIFYHWND = 0x00000004;
MMRESULT acmDriverAddA(HACMDRIVERID* driver, HINSTANCE module, LPARAM lParam, DWORD priority, DWORD flags);

constexpr UINT ACM_METRIC_MAX_SIZE_FORMAT = 50;
// Only ACM_METRIC_MAX_SIZE_FORMAT, as a DWORD, for no object in particular.
MMRESULT acmMetrics(HACMOBJ object, UINT metric, void* value);

// The PCM format a compressed format converts to (16 bits, same channels and
// rate; PCM suggests itself), written as 16 bytes, or 18 when there is room.
MMRESULT acmFormatSuggest(HACMDRIVER driver, const WAVEFORMATEX* source, WAVEFORMATEX* destination,
                          DWORD destinationSize, DWORD flags);

constexpr DWORD ACM_STREAMOPENF_QUERY = 0x00000001;
constexpr DWORD ACM_STREAMOPENF_ASYNC = 0x00000002;
constexpr DWORD ACM_STREAMOPENF_NONREALTIME = 0x00000004;

constexpr DWORD ACM_STREAMSIZEF_SOURCE = 0x00000000;
constexpr DWORD ACM_STREAMSIZEF_DESTINATION = 0x00000001;

constexpr DWORD ACM_STREAMCONVERTF_BLOCKALIGN = 0x00000004;
constexpr DWORD ACM_STREAMCONVERTF_START = 0x00000010;
constexpr DWORD ACM_STREAMCONVERTF_END = 0x00000020;

constexpr DWORD ACMSTREAMHEADER_STATUSF_DONE = 0x00010000;
constexpr DWORD ACMSTREAMHEADER_STATUSF_PREPARED = 0x00020000;
constexpr DWORD ACMSTREAMHEADER_STATUSF_INQUEUE = 0x00100000;

struct ACMSTREAMHEADER {
  DWORD cbStruct = 0;  // set by the caller to the size of the structure
  DWORD fdwStatus = 0;
  DWORD_PTR dwUser = 0;
  BYTE* pbSrc = nullptr;
  DWORD cbSrcLength = 0;
  DWORD cbSrcLengthUsed = 0;
  DWORD_PTR dwSrcUser = 0;
  BYTE* pbDst = nullptr;
  DWORD cbDstLength = 0;
  DWORD cbDstLengthUsed = 0;
  DWORD_PTR dwDstUser = 0;
  DWORD dwReservedDriver[10] = {};  // the lengths the header was prepared with
};

// Opens a conversion from source to destination; ACMERR_NOTPOSSIBLE when the
// built-in codec does not make it (filters and asynchronous streams
// included). With ACM_STREAMOPENF_QUERY only asks, and stream may be null.
MMRESULT acmStreamOpen(HACMSTREAM* stream, HACMDRIVER driver, const WAVEFORMATEX* source,
                       const WAVEFORMATEX* destination, void* filter, DWORD_PTR callback, DWORD_PTR instance,
                       DWORD flags);
MMRESULT acmStreamClose(HACMSTREAM stream, DWORD flags);
// Bytes on the other side of a conversion of the given bytes: the output of
// that much input (whole blocks, a short last block rounded up), or the input
// that fills that much output (whole blocks). ACMERR_NOTPOSSIBLE for none.
MMRESULT acmStreamSize(HACMSTREAM stream, DWORD bytes, DWORD* otherBytes, DWORD flags);
// A header must be prepared before it converts, and unprepared with the
// lengths it was prepared with.
MMRESULT acmStreamPrepareHeader(HACMSTREAM stream, ACMSTREAMHEADER* header, DWORD flags);
MMRESULT acmStreamUnprepareHeader(HACMSTREAM stream, ACMSTREAMHEADER* header, DWORD flags);
// Converts the whole blocks of the source that fit the destination; with
// ACM_STREAMCONVERTF_END and without BLOCKALIGN also a short last block once
// every whole one is done. Reports the bytes used and sets the done flag.
MMRESULT acmStreamConvert(HACMSTREAM stream, ACMSTREAMHEADER* header, DWORD flags);
