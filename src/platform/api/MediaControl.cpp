/*
 * Carries out the MCI commands for CD audio on top of one replaceable drive. mciSendCommandA opens
 * devices itself and sends other commands through CommandOnDevice, which holds the table's lock
 * while the helpers work; mciSendStringA turns a few status texts into the same commands. Several
 * devices may be open, each with its own time format, but they share the drive, one running play
 * and one waiting notification. Positions are handled as disc frames and converted only at the
 * edges. A play's end comes back through OnDrivePlayEnded, which posts MM_MCINOTIFY to the waiting
 * window.
 */
#include "platform/api/MediaControl.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/api/CdAudioDrive.h"
#include "platform/api/MessageQueue.h"

namespace {

// At the CD's 75 frames a second this is 4500.
constexpr DWORD kFramesPerMinute = 60 * kCdFramesPerSecond;

struct OpenDevice {
  std::string alias;
  DWORD timeFormat = MCI_FORMAT_MSF;
};

// Every open CD device and the play whose end is to be notified. The drive
// reports the end of a play from its own thread (or from inside a call the
// layer makes), hence the recursive lock.
struct DeviceTable {
  std::recursive_mutex mutex;
  std::map<MCIDEVICEID, OpenDevice> devices;
  // Ids start at 1 because 0 means no device in the fields below. Changing the drive does not
  // restart the count, so an old id does not come to name a new device.
  MCIDEVICEID nextId = 1;
  MCIDEVICEID notifyDevice = 0;  // 0: no play waits for its notification
  HWND notifyWindow = nullptr;
  // The device that started the running play, or 0. It is set with or without a notification, so a
  // stop can tell whose play it is.
  MCIDEVICEID playingDevice = 0;
};

DeviceTable& Table() {
  static DeviceTable table;
  return table;
}

// Atomic because it is read without the table's lock.
std::atomic<ICdAudioDrive*> currentDrive{nullptr};

// Ends the waiting notification with the reason; the caller holds the lock.
void EndNotification(DeviceTable& table, WPARAM reason) {
  // Clearing the device after the post means a play gets at most one notification, whichever
  // reason comes first.
  if (table.notifyDevice == 0) return;
  PostMessageA(table.notifyWindow, MM_MCINOTIFY, reason, static_cast<LPARAM>(table.notifyDevice));
  table.notifyDevice = 0;
  table.notifyWindow = nullptr;
}

void OnDrivePlayEnded() {
  DeviceTable& table = Table();
  std::lock_guard lock(table.mutex);
  // An end reported after a stop has cleared playingDevice is ignored.
  if (table.playingDevice == 0) return;
  table.playingDevice = 0;
  EndNotification(table, MCI_NOTIFY_SUCCESSFUL);
}

bool SameText(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The track whose range holds the disc frame (the first one before it).
int TrackAt(ICdAudioDrive& drive, DWORD frame) {
  int found = 1;
  for (int track = 1; track <= drive.TrackCount(); ++track) {
    DWORD start = 0;
    DWORD length = 0;
    // A later track that starts at or before the frame replaces the earlier one, so the tracks
    // must be in ascending order. With starts at 0, 1000 and 2000, frame 1500 gives track 2; a
    // frame in a gap belongs to the track before it.
    if (drive.GetTrack(track, &start, &length) && start <= frame) found = track;
  }
  return found;
}

DWORD DiscEnd(ICdAudioDrive& drive) {
  DWORD start = 0;
  DWORD length = 0;
  // The end of the last track. If that track cannot be read the result is 0, and Play then refuses
  // a range that ends later.
  return drive.GetTrack(drive.TrackCount(), &start, &length) ? start + length : 0;
}

DWORD MsfFrames(DWORD minute, DWORD second, DWORD frame) {
  return minute * kFramesPerMinute + second * kCdFramesPerSecond + frame;
}

// A time in the device's format as a disc frame.
std::optional<DWORD> ToDiscFrame(ICdAudioDrive& drive, DWORD format, DWORD value) {
  // 2000 ms become 150 frames. The product needs 64 bits, since 32 would overflow after about 16
  // hours.
  if (format == MCI_FORMAT_MILLISECONDS) return static_cast<DWORD>(uint64_t{value} * kCdFramesPerSecond / 1000);
  const bool tmsf = format == MCI_FORMAT_TMSF;
  // TMSF keeps the track in the lowest byte, which moves minute, second and frame up by 8 bits.
  // Track 3 at 1:02:10 gives 4500 + 150 + 10 = 4660 frames after the start of track 3.
  const DWORD shift = tmsf ? 8 : 0;
  const DWORD minute = (value >> shift) & 0xFF;
  const DWORD second = (value >> (shift + 8)) & 0xFF;
  const DWORD frame = (value >> (shift + 16)) & 0xFF;
  if (second >= 60 || frame >= kCdFramesPerSecond) return std::nullopt;
  DWORD start = 0;
  DWORD length = 0;
  // For MSF the start stays 0, so the same sum counts from the beginning of the disc.
  if (tmsf && !drive.GetTrack(static_cast<int>(value & 0xFF), &start, &length)) return std::nullopt;
  return start + MsfFrames(minute, second, frame);
}

DWORD MsfOf(DWORD frames) {
  // Reverses MsfFrames: 4660 frames give minute 1, second 62 % 60 = 2 and frame 10.
  return MCI_MAKE_MSF(static_cast<BYTE>(frames / kFramesPerMinute),
                      static_cast<BYTE>(frames / kCdFramesPerSecond % 60), static_cast<BYTE>(frames % kCdFramesPerSecond));
}

// A disc frame in the device's format.
DWORD FromDiscFrame(ICdAudioDrive& drive, DWORD format, DWORD frame) {
  if (format == MCI_FORMAT_MILLISECONDS) return static_cast<DWORD>(uint64_t{frame} * 1000 / kCdFramesPerSecond);
  if (format == MCI_FORMAT_MSF) return MsfOf(frame);
  const int track = TrackAt(drive, frame);
  DWORD start = 0;
  DWORD length = 0;
  drive.GetTrack(track, &start, &length);
  // The minimum keeps the unsigned subtraction from wrapping when the frame lies before the first
  // track, which TrackAt still reports as track 1.
  return static_cast<DWORD>(track) | MsfOf(frame - std::min(start, frame)) << 8;
}

MCIERROR Open(DWORD_PTR flags, MCI_OPEN_PARMSA* parms) {
  ICdAudioDrive* drive = GetCdAudioDrive();
  if (!parms || !(flags & MCI_OPEN_TYPE)) return MCIERR_UNRECOGNIZED_KEYWORD;
  // With MCI_OPEN_TYPE_ID the pointer field carries a number, so it must be compared as one and
  // not read as text.
  const bool isCd = (flags & MCI_OPEN_TYPE_ID)
                        ? reinterpret_cast<DWORD_PTR>(parms->lpstrDeviceType) == MCI_DEVTYPE_CD_AUDIO
                        : parms->lpstrDeviceType && SameText(parms->lpstrDeviceType, "cdaudio");
  if (!isCd) return MCIERR_INVALID_DEVICE_NAME;
  if (!drive) return MCIERR_DEVICE_NOT_INSTALLED;
  if (flags & MCI_OPEN_ELEMENT) {
    const char* element = parms->lpstrElementName;
    // The element must be exactly the drive's letter and a colon, in either case, such as "d:" for
    // drive D.
    if (!element || std::strlen(element) != 2 || element[1] != ':' ||
        std::toupper(static_cast<unsigned char>(element[0])) != std::toupper(static_cast<unsigned char>(drive->Letter()))) {
      return MCIERR_INVALID_DEVICE_NAME;
    }
  }
  DeviceTable& table = Table();
  std::lock_guard lock(table.mutex);
  OpenDevice device;
  if ((flags & MCI_OPEN_ALIAS) && parms->lpstrAlias) device.alias = parms->lpstrAlias;
  for (const auto& [id, open] : table.devices) {
    // Devices without an alias do not clash, so any number of them may be open.
    if (!device.alias.empty() && SameText(open.alias, device.alias.c_str())) return MCIERR_DUPLICATE_ALIAS;
  }
  const MCIDEVICEID id = table.nextId++;
  table.devices[id] = device;
  parms->wDeviceID = id;
  return 0;
}

// The play state is the drive's; stopping it ends a notification waited for.
void StopPlay(DeviceTable& table, ICdAudioDrive& drive, MCIDEVICEID id) {
  // A device can stop only the play it started; closing or stopping another one leaves the music
  // running.
  if (table.playingDevice == id) {
    drive.Stop();
    table.playingDevice = 0;
  }
  if (table.notifyDevice == id) EndNotification(table, MCI_NOTIFY_ABORTED);
}

MCIERROR Play(ICdAudioDrive& drive, OpenDevice& device, MCIDEVICEID id, DWORD_PTR flags, const MCI_PLAY_PARMS* parms) {
  if (!drive.IsMediaPresent()) return MCIERR_HARDWARE;
  if ((flags & (MCI_FROM | MCI_TO | MCI_NOTIFY)) && !parms) return MCIERR_UNRECOGNIZED_KEYWORD;
  // Without MCI_FROM the play starts at the drive's current position, and without MCI_TO it runs
  // to the end of the disc.
  std::optional<DWORD> from = drive.PositionFrame();
  std::optional<DWORD> to = DiscEnd(drive);
  if (flags & MCI_FROM) from = ToDiscFrame(drive, device.timeFormat, parms->dwFrom);
  if (flags & MCI_TO) to = ToDiscFrame(drive, device.timeFormat, parms->dwTo);
  // A malformed time or an unknown track arrives here as an empty value. An empty range, with both
  // ends equal, is let through to the drive.
  if (!from || !to || *from > *to || *to > DiscEnd(drive)) return MCIERR_OUTOFRANGE;
  DeviceTable& table = Table();
  // The range is checked first, so a rejected command leaves the earlier notification waiting.
  // Once past that point it is superseded, even if the drive then refuses the new play.
  EndNotification(table, MCI_NOTIFY_SUPERSEDED);
  if (!drive.Play(*from, *to)) return MCIERR_HARDWARE;
  // The caller holds the table's lock, so an end reported from the drive's own thread waits until
  // the device and window are recorded.
  table.playingDevice = id;
  if (flags & MCI_NOTIFY) {
    table.notifyDevice = id;
    table.notifyWindow = reinterpret_cast<HWND>(parms->dwCallback);
  }
  return 0;
}

MCIERROR Status(ICdAudioDrive& drive, const OpenDevice& device, DWORD_PTR flags, MCI_STATUS_PARMS* parms) {
  if (!parms || !(flags & MCI_STATUS_ITEM)) return MCIERR_UNRECOGNIZED_KEYWORD;
  // Answered ahead of the media check below, so an empty drive gives FALSE here and not a hardware
  // error.
  if (parms->dwItem == MCI_STATUS_MEDIA_PRESENT) {
    parms->dwReturn = drive.IsMediaPresent() ? TRUE : FALSE;
    return 0;
  }
  if (!drive.IsMediaPresent()) return MCIERR_HARDWARE;
  switch (parms->dwItem) {
    case MCI_STATUS_POSITION: parms->dwReturn = FromDiscFrame(drive, device.timeFormat, drive.PositionFrame()); return 0;
    case MCI_STATUS_CURRENT_TRACK: parms->dwReturn = static_cast<DWORD>(TrackAt(drive, drive.PositionFrame())); return 0;
    case MCI_STATUS_NUMBER_OF_TRACKS: parms->dwReturn = static_cast<DWORD>(drive.TrackCount()); return 0;
    case MCI_STATUS_LENGTH: {
      DWORD start = 0;
      // Without MCI_TRACK the length is that of the whole disc; with it, GetTrack overwrites the
      // value.
      DWORD length = DiscEnd(drive);
      if ((flags & MCI_TRACK) && !drive.GetTrack(static_cast<int>(parms->dwTrack), &start, &length)) {
        return MCIERR_OUTOFRANGE;
      }
      // A length has no track to name, so under TMSF it is given as plain MSF, without the track
      // byte.
      parms->dwReturn = device.timeFormat == MCI_FORMAT_MILLISECONDS ? length * 1000 / kCdFramesPerSecond : MsfOf(length);
      return 0;
    }
    default: return MCIERR_UNRECOGNIZED_KEYWORD;
  }
}

MCIERROR Set(OpenDevice& device, DWORD_PTR flags, const MCI_SET_PARMS* parms) {
  // Other settings are accepted without effect.
  if (!(flags & MCI_SET_TIME_FORMAT)) return 0;
  if (!parms) return MCIERR_UNRECOGNIZED_KEYWORD;
  const DWORD format = parms->dwTimeFormat;
  // The conversions treat whatever is not milliseconds or TMSF as MSF, so no other format may be
  // stored.
  if (format != MCI_FORMAT_MILLISECONDS && format != MCI_FORMAT_MSF && format != MCI_FORMAT_TMSF) {
    return MCIERR_BAD_TIME_FORMAT;
  }
  device.timeFormat = format;
  return 0;
}

MCIERROR CommandOnDevice(MCIDEVICEID id, UINT message, DWORD_PTR flags, DWORD_PTR parameters) {
  ICdAudioDrive* drive = GetCdAudioDrive();
  DeviceTable& table = Table();
  std::lock_guard lock(table.mutex);
  auto found = table.devices.find(id);
  // With no drive set, even an id that was opened counts as invalid.
  if (found == table.devices.end() || !drive) return MCIERR_INVALID_DEVICE_ID;
  OpenDevice& device = found->second;
  switch (message) {
    case MCI_CLOSE:
      StopPlay(table, *drive, id);
      // The play is stopped first, while the id is still in the table; the device reference must
      // not be used after the erase.
      table.devices.erase(found);
      return 0;
    case MCI_STOP:
    // A pause is a full stop here: a waiting notification ends as aborted.
    case MCI_PAUSE: StopPlay(table, *drive, id); return 0;
    case MCI_PLAY: return Play(*drive, device, id, flags, reinterpret_cast<const MCI_PLAY_PARMS*>(parameters));
    case MCI_SET: return Set(device, flags, reinterpret_cast<const MCI_SET_PARMS*>(parameters));
    case MCI_STATUS: return Status(*drive, device, flags, reinterpret_cast<MCI_STATUS_PARMS*>(parameters));
    default: return MCIERR_UNRECOGNIZED_COMMAND;
  }
}

std::vector<std::string> Words(const char* command) {
  std::istringstream in(command);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  // A closing "wait" is dropped so that the word counts in mciSendStringA fit with or without it.
  if (!words.empty() && SameText(words.back(), "wait")) words.pop_back();
  return words;
}

std::optional<MCIDEVICEID> DeviceOfAlias(const std::string& alias) {
  DeviceTable& table = Table();
  std::lock_guard lock(table.mutex);
  for (const auto& [id, open] : table.devices) {
    if (!open.alias.empty() && SameText(open.alias, alias.c_str())) return id;
  }
  return std::nullopt;
}

MCIERROR Answer(const std::string& text, char* returnString, UINT returnLength) {
  if (!returnString || returnLength == 0) return 0;
  // The terminator needs room too: "true" takes a buffer of at least 5. A missing buffer is no
  // error, as the caller may not want the text.
  if (text.size() >= returnLength) return MCIERR_PARAM_OVERFLOW;
  std::memcpy(returnString, text.c_str(), text.size() + 1);
  return 0;
}

}  // namespace

void SetCdAudioDrive(ICdAudioDrive* drive) {
  ICdAudioDrive* old = currentDrive.exchange(drive);
  // The old drive loses its handler before the table is emptied. Devices opened on it become
  // invalid, and a waiting notification is dropped without a message.
  if (old) old->SetEndHandler(nullptr);
  if (drive) drive->SetEndHandler(&OnDrivePlayEnded);
  DeviceTable& table = Table();
  std::lock_guard lock(table.mutex);
  table.devices.clear();
  table.notifyDevice = table.playingDevice = 0;
  table.notifyWindow = nullptr;
}

ICdAudioDrive* GetCdAudioDrive() { return currentDrive; }

MCIERROR mciSendCommandA(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters) {
  if (message == MCI_OPEN) return Open(flags, reinterpret_cast<MCI_OPEN_PARMSA*>(parameters));
  return CommandOnDevice(device, message, flags, parameters);
}

// "status ALIAS media present" answers "true" or "false"; "status ALIAS
// length track N" the track's length in the device's time format.
MCIERROR mciSendStringA(const char* command, char* returnString, UINT returnLength, HWND) {
  // Emptied first, so a failing command leaves an empty string in the buffer.
  if (returnString && returnLength) returnString[0] = 0;
  const std::vector<std::string> words = Words(command ? command : "");
  if (words.size() < 3 || !SameText(words[0], "status")) return MCIERR_UNRECOGNIZED_COMMAND;
  const std::optional<MCIDEVICEID> id = DeviceOfAlias(words[1]);
  if (!id) return MCIERR_INVALID_DEVICE_NAME;
  MCI_STATUS_PARMS status;
  DWORD_PTR flags = MCI_STATUS_ITEM;
  if (words.size() == 4 && SameText(words[2], "media") && SameText(words[3], "present")) {
    status.dwItem = MCI_STATUS_MEDIA_PRESENT;
  } else if (words.size() == 5 && SameText(words[2], "length") && SameText(words[3], "track")) {
    status.dwItem = MCI_STATUS_LENGTH;
    status.dwTrack = static_cast<DWORD>(std::strtoul(words[4].c_str(), nullptr, 10));
    flags |= MCI_TRACK;
  } else {
    return MCIERR_UNRECOGNIZED_KEYWORD;
  }
  // The lock is not held between the alias lookup and this call; if the device is closed
  // meanwhile, the command fails with an invalid id.
  const MCIERROR error = mciSendCommandA(*id, MCI_STATUS, flags, reinterpret_cast<DWORD_PTR>(&status));
  if (error) return error;
  if (status.dwItem == MCI_STATUS_MEDIA_PRESENT) return Answer(status.dwReturn ? "true" : "false", returnString, returnLength);
  // The time format decides how the length reads.
  DWORD timeFormat = MCI_FORMAT_MSF;
  {
    DeviceTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto found = table.devices.find(*id);
    if (found != table.devices.end()) timeFormat = found->second.timeFormat;
  }
  if (timeFormat == MCI_FORMAT_MILLISECONDS) return Answer(std::to_string(status.dwReturn), returnString, returnLength);
  char text[16];
  // The minute is in the lowest byte, so 4660 frames read "01:02:10". Three fields of at most 255
  // need 12 bytes with the terminator.
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", static_cast<unsigned>(status.dwReturn & 0xFF),
                static_cast<unsigned>(status.dwReturn >> 8 & 0xFF), static_cast<unsigned>(status.dwReturn >> 16 & 0xFF));
  return Answer(text, returnString, returnLength);
}
