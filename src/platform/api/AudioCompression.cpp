#include "platform/api/AudioCompression.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr DWORD FourCc(char a, char b, char c, char d) {
  return static_cast<DWORD>(a) | static_cast<DWORD>(b) << 8 | static_cast<DWORD>(c) << 16 |
         static_cast<DWORD>(d) << 24;
}

// The built-in ADPCM codec, under the manufacturer id, product id and names
// that game code written for the usual codec searches for.
ACMDRIVERDETAILSA BuiltInAdpcmDriver() {
  ACMDRIVERDETAILSA d;
  d.cbStruct = sizeof d;
  d.fccType = FourCc('a', 'u', 'd', 'c');
  d.wMid = 1;
  d.wPid = 34;
  d.vdwACM = 0x03320000;
  d.vdwDriver = 0x04000000;
  d.fdwSupport = ACMDRIVERDETAILS_SUPPORTF_CODEC;
  d.cFormatTags = 3;  // PCM, MS ADPCM, IMA ADPCM
  std::strcpy(d.szShortName, "Microsoft IMA ADPCM");
  std::strcpy(d.szLongName, "Microsoft IMA ADPCM CODEC");
  std::strcpy(d.szFeatures, "Decodes IMA ADPCM and MS ADPCM audio to PCM.");
  return d;
}

HACMDRIVERID BuiltInDriverId() {
  static char token;
  return reinterpret_cast<HACMDRIVERID>(&token);
}

}  // namespace

MMRESULT acmDriverEnum(ACMDRIVERENUMCB callback, DWORD_PTR instance, DWORD flags) {
  if (!callback) return MMSYSERR_INVALPARAM;
  if (flags & ~(ACM_DRIVERENUMF_NOLOCAL | ACM_DRIVERENUMF_DISABLED)) return MMSYSERR_INVALFLAG;
  callback(BuiltInDriverId(), instance, BuiltInAdpcmDriver().fdwSupport);
  return MMSYSERR_NOERROR;
}

MMRESULT acmDriverDetailsA(HACMDRIVERID driver, ACMDRIVERDETAILSA* details, DWORD flags) {
  if (driver != BuiltInDriverId()) return MMSYSERR_INVALHANDLE;
  if (!details || details->cbStruct < sizeof(DWORD) || flags != 0) return MMSYSERR_INVALPARAM;
  const ACMDRIVERDETAILSA full = BuiltInAdpcmDriver();
  const DWORD size = std::min<DWORD>(details->cbStruct, sizeof full);
  std::memcpy(details, &full, size);
  details->cbStruct = size;
  return MMSYSERR_NOERROR;
}
