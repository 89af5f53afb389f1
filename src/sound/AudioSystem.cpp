#include "sound/AudioSystem.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "archive/ArchiveFile.h"
#include "platform/api/AdpcmCodec.h"
#include "platform/api/WinApp.h"
#include "sound/AdpcmConversion.h"
#include "sound/MusicTrackSource.h"
#include "sound/OggMemoryDecoder.h"
#include "sound/WaveParser.h"

namespace {

// The message the compression manager would notify the window with; the
// window ignores it.
constexpr DWORD kCodecNotifyMessage = 0x464;
constexpr DWORD kAcmVersion2 = 0x0200;
constexpr WORD kImaAdpcmProductId = 34;
constexpr BYTE kOutputQuality22kHz = 0;

// Format tags whose files go through the compression manager.
bool IsConvertibleTag(WORD tag) {
  constexpr WORD kTags[] = {2, 3, 16, 17, 18, 19, 20, 32, 64, 512};
  return std::find(std::begin(kTags), std::end(kTags), tag) != std::end(kTags);
}

}  // namespace

CAudioSystem::CAudioSystem() : instance_(AfxGetInstanceHandle()) {}

CAudioSystem::~CAudioSystem() {
  if (manager_) manager_->Shutdown();
  manager_.reset();
}

BYTE CAudioSystem::Init(HWND window, HRESULT* outHr) {
  initialised_ = 0;
  adpcmAvailable_ = 0;
  BYTE low = kNoAdpcm;
  HRESULT hr = S_OK;
  // The manager streams slot 33 from the music archives unless another streamer was chosen.
  if (!GetMusicStreamerFactory()) SetMusicStreamerFactory(&CreateArchiveMusicStreamer);
  manager_ = std::make_unique<CSoundManager>();
  const BYTE status = manager_->Init(window, &hr, kOutputQuality22kHz);
  if (status != 0) {
    low = kNoDirectSound;
    manager_.reset();
  } else {
    initialised_ = 1;
    const MMRESULT result =
        acmDriverEnum(&FindImaAdpcmCodec, reinterpret_cast<DWORD_PTR>(this), ACM_DRIVERENUMF_NOLOCAL);
    if (result != MMSYSERR_NOERROR) {
      hr = static_cast<HRESULT>(result);
    } else if (codecFound_) {
      RegisterForCodecNotifications(window);
      low = kFullAudio;
      adpcmAvailable_ = 1;
    }
  }
  if (outHr) *outHr = hr;
  return static_cast<BYTE>(status << 4 | low);
}

// Looks for the IMA ADPCM codec by its names and product id.
BOOL CAudioSystem::FindImaAdpcmCodec(HACMDRIVERID driver, DWORD_PTR instance, DWORD support) {
  auto* self = reinterpret_cast<CAudioSystem*>(instance);
  self->codecFound_ = 0;
  if (!(support & ACMDRIVERDETAILS_SUPPORTF_CODEC) || (support & ACMDRIVERDETAILS_SUPPORTF_DISABLED)) return TRUE;
  ACMDRIVERDETAILSA details;
  details.cbStruct = sizeof details;
  if (acmDriverDetailsA(driver, &details, 0) != MMSYSERR_NOERROR) return FALSE;
  if (std::strcmp(details.szLongName, "Microsoft IMA ADPCM CODEC") == 0 &&
      std::strcmp(details.szShortName, "Microsoft IMA ADPCM") == 0 && details.wPid == kImaAdpcmProductId) {
    self->codecFound_ = 1;
    return FALSE;
  }
  return TRUE;
}

// Counts as done whatever the registration answers.
void CAudioSystem::RegisterForCodecNotifications(HWND window) {
  if (HIWORD(acmGetVersion()) < kAcmVersion2) return;
  if (acmDriverAddA(&notifyDriverId_, instance_, reinterpret_cast<LPARAM>(window), kCodecNotifyMessage,
                    ACM_DRIVERADDF_NOTIFYHWND) != MMSYSERR_NOERROR) {
    notifyDriverId_ = nullptr;
  }
}

BYTE CAudioSystem::GetStatus() const {
  if (!initialised_) return 2;
  return adpcmAvailable_ ? 0 : 1;
}

int CAudioSystem::LoadSoundToSlot(CArchiveFile* stream, DWORD size, int slot) {
  if (!initialised_ || !manager_) return 0;
  // No sound buffer can hold more; a bigger length is damage.
  if (size > DSBSIZE_MAX) return 0;
  std::vector<BYTE> image(size_t{size} + 1, 0);  // a short read leaves zeros
  if (stream) stream->Read(image.data(), size);
  return LoadImageToSlot(image, size, slot);
}

int CAudioSystem::LoadImageToSlot(std::span<const BYTE> image, DWORD fileSize, int slot) {
  if (LoadOggToSlot(manager_.get(), slot, image.data(), fileSize)) return 1;
  const std::optional<ParsedWave> wave = ParseWave(image);
  if (!wave) return 0;
  // PCM ready for the slot: the parsed data as it is, or the converted one.
  std::optional<WAVEFORMATEX> format;
  std::span<const BYTE> data;
  std::optional<PcmSound> converted;
  if (wave->FormatTag() == WAVE_FORMAT_PCM) {
    if (wave->hasData) {
      format = wave->Format();
      data = wave->Data(image);
    }
  } else if (IsConvertibleTag(wave->FormatTag()) && adpcmAvailable_) {
    converted = ConvertWaveToPcm(*wave, image);
    if (converted) {
      format = converted->format;
      data = converted->data;
    }
  }
  manager_->Release(slot);
  if (!format) return 0;
  return manager_->CreateSlotFromPcm(slot, &*format, data.data(), static_cast<DWORD>(data.size())) ? 1 : 0;
}

int CAudioSystem::LoadOggToSlot(CSoundManager* manager, int slot, const BYTE* data, DWORD size) {
  if (!manager) return 0;
  COggMemoryDecoder decoder;
  if (!decoder.Open(data, size)) return 0;
  const uint64_t pcmSize = decoder.GetPcmSize();
  manager->Release(slot);
  // A stream of unknown length, or longer than any sound buffer, loads nothing.
  if (pcmSize == 0 || pcmSize > DSBSIZE_MAX) return 0;
  std::vector<BYTE> pcm(pcmSize);
  decoder.DecodeAll(pcm.data(), pcm.size());  // a broken stream leaves silence
  return manager->CreateSlotFromPcm(slot, &decoder.GetFormat(), pcm.data(), static_cast<DWORD>(pcm.size())) ? 1 : 0;
}
