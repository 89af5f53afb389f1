// The game on the headless backend, for tests and scripted checks:
//   headless-run GAME_DIR [--until MS] [--step MS] [--events FILE]
//                [--frame MS=FILE.bmp]... [--boxes ok|yes|no|cancel]
//                [--trace FILE] [--audio FILE.wav]
// Exit status: 0 the script ended, 1 it halted on an error, 2 the time ran
// out, 3 start-up failed (a bad command line or events file included, also
// a dialog verb that finds no dialog to act on).
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameStartUp.h"
#include "lib/PictureFiles.h"
#include "lib/WaveFile.h"
#include "platform/api/ScreenFrame.h"
#include "platform/api/Trace.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

constexpr int kScriptEnded = 0;
constexpr int kHalted = 1;
constexpr int kTimeRanOut = 2;
constexpr int kStartUpFailed = 3;

struct FrameRequest {
  DWORD time = 0;
  std::string path;
};

// The defaults apply to options that aren't given: a limit of 600000 ms, which is ten minutes,
// steps of 1 ms, and message boxes answered with Ok. An empty file name means that the file isn't
// wanted.
struct Options {
  std::string gameDir;
  DWORD until = 600000;
  DWORD step = 1;
  std::string eventsFile;
  std::vector<FrameRequest> frames;
  CHeadlessMessageBoxes::Policy boxes = CHeadlessMessageBoxes::Policy::Ok;
  std::string traceFile;
  std::string audioFile;
};

const char kUsage[] =
    "usage: headless-run GAME_DIR [--until MS] [--step MS] [--events FILE] [--frame MS=FILE.bmp]...\n"
    "                    [--boxes ok|yes|no|cancel] [--trace FILE] [--audio FILE.wav]\n";

// The whole text has to be a number: "12x" stops before the end, and "-1" or an empty text doesn't
// parse. A number too large for a DWORD is refused as well, and value then keeps what it had.
bool ParseMilliseconds(const std::string& text, DWORD& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

bool ParseFrame(const std::string& text, FrameRequest& frame) {
  // Splits at the first equals sign, so the path may contain further ones: "250=a=b.bmp" means 250
  // ms and "a=b.bmp". An empty path is refused here and an empty time by ParseMilliseconds.
  size_t equals = text.find('=');
  if (equals == std::string::npos || equals + 1 == text.size()) return false;
  frame.path = text.substr(equals + 1);
  return ParseMilliseconds(text.substr(0, equals), frame.time);
}

// Reads one option and its value; the error names what was wrong.
std::string ParseOption(const std::string& name, const std::string& value, Options& options) {
  if (name == "--until") return ParseMilliseconds(value, options.until) ? "" : "bad --until " + value;
  if (name == "--step") {
    // Zero parses as a number but is refused as a step.
    if (!ParseMilliseconds(value, options.step) || options.step == 0) return "bad --step " + value;
    return "";
  }
  // Stays null for options that don't name a file; those are handled further down.
  std::string* file = name == "--events" ? &options.eventsFile
                      : name == "--trace"  ? &options.traceFile
                      : name == "--audio"  ? &options.audioFile
                                           : nullptr;
  // The game makes its own folder current, so the files are named from here.
  if (file) {
    *file = std::filesystem::absolute(value).string();
    return "";
  }
  if (name == "--frame") {
    FrameRequest frame;
    if (!ParseFrame(value, frame)) return "bad --frame " + value + " (MS=FILE.bmp)";
    frame.path = std::filesystem::absolute(frame.path).string();
    options.frames.push_back(frame);
    return "";
  }
  if (name == "--boxes") {
    auto policy = CHeadlessMessageBoxes::ParsePolicy(value);
    if (!policy) return "bad --boxes " + value;
    options.boxes = *policy;
    return "";
  }
  return "unknown option " + name;
}

// The game folder comes first, so a leading dash there means it was left out. After it come pairs
// of name and value. A repeated option replaces the earlier value, except --frame, which adds a
// capture.
std::optional<Options> ParseCommandLine(int argc, char** argv, std::string& error) {
  if (argc < 2 || argv[1][0] == '-') {
    error = "no game folder";
    return std::nullopt;
  }
  Options options;
  options.gameDir = argv[1];
  for (int i = 2; i < argc; i += 2) {
    if (i + 1 >= argc) {
      error = std::string("missing value of ") + argv[i];
      return std::nullopt;
    }
    // An empty string from ParseOption means success.
    error = ParseOption(argv[i], argv[i + 1], options);
    if (!error.empty()) return std::nullopt;
  }
  return options;
}

// The events are handed over after the whole text has parsed, so a faulty file leaves the window
// host without events from it.
bool LoadEvents(const std::string& path, CHeadlessWindowHost& windows) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "headless-run: cannot read %s\n", path.c_str());
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  EventScriptResult script = ParseEventScript(text.str());
  if (!script.ok()) {
    std::fprintf(stderr, "headless-run: %s: %s\n", path.c_str(), script.error.c_str());
    return false;
  }
  windows.SetEvents(std::move(script.events));
  return true;
}

// Runs as the frame handler, both during the game and for the captures made at the end. A file
// that can't be written is reported but doesn't change the exit status.
void WriteFrame(const FrameCapture& frame) {
  Picture picture;
  picture.width = CScreenFrame::kWidth;
  picture.height = CScreenFrame::kHeight;
  picture.bgra.resize(frame.pixels.size() * 4);
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    // A pixel holds red, green and blue from the high byte to the low one, while the picture wants
    // blue first: 0x0000C8 becomes the bytes 200, 0, 0.
    DWORD p = frame.pixels[i];
    picture.bgra[i * 4] = static_cast<std::uint8_t>(p);
    picture.bgra[i * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
    picture.bgra[i * 4 + 2] = static_cast<std::uint8_t>(p >> 16);
    picture.bgra[i * 4 + 3] = 255;
  }
  if (!picture_files::WriteFile(frame.path, picture_files::EncodeBmp24(picture)))
    std::fprintf(stderr, "headless-run: cannot write %s\n", frame.path.c_str());
}

int ExitStatus(const AppRunResult& result, const CHeadlessWindowHost& windows) {
  // The order matters: a game that never started counts as that before anything else, and a
  // timeout outranks the game's own exit code. Exit codes other than kHalted count as a script
  // that ended.
  if (!result.started) return kStartUpFailed;
  if (windows.TimedOut()) return kTimeRanOut;
  return result.exitCode == kHalted ? kHalted : kScriptEnded;
}

int Run(const Options& options) {
  if (!std::filesystem::is_directory(options.gameDir)) {
    std::fprintf(stderr, "headless-run: no game folder %s\n", options.gameDir.c_str());
    return kStartUpFailed;
  }
  // The platform has to live until the end of this function, since the windows, dialogs and audio
  // are still asked for results after RunGame. The settings are made before RunGame, so they hold
  // from the first step.
  CHeadlessPlatform platform;
  CHeadlessAudio& audio = platform.Audio();
  // Sound is kept just when a file is to be written from it.
  audio.SetCapturing(!options.audioFile.empty());
  CHeadlessWindowHost& windows = platform.Windows();
  windows.SetStep(options.step);
  windows.SetUntil(options.until);
  windows.SetFrameHandler(&WriteFrame);
  for (const FrameRequest& frame : options.frames) windows.AddFrameCapture(frame.time, frame.path);
  platform.MessageBoxes().SetPolicy(options.boxes);
  if (!options.eventsFile.empty() && !LoadEvents(options.eventsFile, windows)) return kStartUpFailed;

  std::FILE* trace = options.traceFile.empty() ? nullptr : std::fopen(options.traceFile.c_str(), "w");
  if (!options.traceFile.empty() && !trace) {
    std::fprintf(stderr, "headless-run: cannot write %s\n", options.traceFile.c_str());
    return kStartUpFailed;
  }
  // Null when no trace was asked for.
  SetTraceOutput(trace);
  AppRunResult result = RunGame(options.gameDir);
  int status = ExitStatus(result, windows);
  // A dialog error replaces whatever status the run had, so a script that otherwise ended well
  // still exits with 3.
  if (!platform.Dialogs().Error().empty()) {
    std::fprintf(stderr, "headless-run: %s: %s\n", options.eventsFile.c_str(), platform.Dialogs().Error().c_str());
    status = kStartUpFailed;
  }
  // Captures whose time never came show the screen as the run left it.
  windows.CapturePendingFrames();
  // Written after the override above, so the trace carries the status that the process returns.
  // The trace output is then detached before the file is closed, so no later line can go to a
  // closed file.
  TraceLine("exit " + std::to_string(status));
  SetTraceOutput(nullptr);
  if (trace) std::fclose(trace);
  if (!options.audioFile.empty()) {
    std::vector<int16_t> samples = audio.TakeCaptured();
    // The samples are stereo. A failed write is reported, but the status stays that of the run.
    if (!WritePcm16WaveFile(options.audioFile, audio.Rate(), 2, samples))
      std::fprintf(stderr, "headless-run: cannot write %s\n", options.audioFile.c_str());
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  std::optional<Options> options = ParseCommandLine(argc, argv, error);
  if (!options) {
    // error has a text here, because each path of ParseCommandLine that returns nothing sets it
    // first.
    std::fprintf(stderr, "headless-run: %s\n%s", error.c_str(), kUsage);
    return kStartUpFailed;
  }
  return Run(*options);
}
