// The audio front-end the main window owns: it creates the sound manager,
// reports whether sound works (and whether compressed WAVE files can be
// converted), and turns whole sound files into PCM for the manager's slots:
// Ogg Vorbis, PCM WAVE, and compressed WAVE through the compression manager.
// Every other part reaches the sound manager through GetManager, which is
// null when there is no sound.
#pragma once

#include <memory>
#include <span>

#include "platform/api/AudioCompression.h"
#include "platform/api/WinTypes.h"
#include "sound/SoundManager.h"

class CArchiveFile;

class CAudioSystem {
 public:
  // Low nibble of the init status.
  static constexpr BYTE kFullAudio = 0;
  static constexpr BYTE kNoAdpcm = 1;
  static constexpr BYTE kNoDirectSound = 2;

  CAudioSystem();
  virtual ~CAudioSystem();
  CAudioSystem(const CAudioSystem&) = delete;
  CAudioSystem& operator=(const CAudioSystem&) = delete;

  // (sound manager status << 4) | low nibble; the manager is dropped unless
  // its status is 0. outHr gets the failing sound device result, or the
  // codec enumeration's result when that failed, else 0.
  BYTE Init(HWND window, HRESULT* outHr);
  // 2 not initialised, 1 no ADPCM conversion, 0 full audio.
  BYTE GetStatus() const;

  // Reads size bytes of the open archive item and loads them into the slot;
  // 1 on success.
  int LoadSoundToSlot(CArchiveFile* stream, DWORD size, int slot);
  // Decodes an in-memory Ogg Vorbis file into the slot; 1 on success, 0 with
  // the slot untouched when the bytes are no Ogg Vorbis stream.
  int LoadOggToSlot(CSoundManager* manager, int slot, const BYTE* data, DWORD size);

  CSoundManager* GetManager() const { return manager_.get(); }
  bool IsAdpcmAvailable() const { return adpcmAvailable_; }

 private:
  static BOOL FindImaAdpcmCodec(HACMDRIVERID driver, DWORD_PTR instance, DWORD support);
  void RegisterForCodecNotifications(HWND window);
  // The image of a whole file (its bytes and one zero) into the slot.
  int LoadImageToSlot(std::span<const BYTE> image, DWORD fileSize, int slot);

  std::unique_ptr<CSoundManager> manager_;
  BYTE initialised_ = 0;
  BYTE adpcmAvailable_ = 0;
  DWORD codecFound_ = 0;
  HINSTANCE instance_ = nullptr;
  HACMDRIVERID notifyDriverId_ = nullptr;
};
