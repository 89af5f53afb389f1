// What a player hears, from headless-run's --audio capture of whole runs: the
// waited plays of every kind of sound file last their decoded length and
// sound at the level the attenuation table gives for the effect volume and
// its percentage; a fade, the voice, the music's loop and stop, and skipping
// show in the capture as they do in the slot states.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchiveLayout.h"
#include "lib/ArchiveWriter.h"
#include "lib/scenario/ScenarioAssembler.h"
#include "sound/AdpcmConversion.h"
#include "sound/AttenuationTable.h"
#include "sound/OggMemoryDecoder.h"
#include "sound/WaveParser.h"
#include "support/HeadlessRunner.h"
#include "support/SoundFiles.h"
#include "support/SoundTestKit.h"
#include "support/TempFolder.h"

namespace {

constexpr double kAmplitude = 10000;
constexpr int kEffectVolume = 128;  // the effect volume every start begins with

struct Step {
  DWORD time;
  std::string opcode;
};

// A game folder of the sounds and START, run by headless-run with its trace
// and capture.
class SoundRun {
 public:
  SoundRun(const std::string& scenario, std::vector<ArchiveItem> effects, std::vector<ArchiveItem> voices = {},
           std::vector<ArchiveItem> music = {}) {
    game.Write("GAME.SUF", "[StartUpInfo]\r\nTITLE=Sounds\r\nLANGUAGE=US\r\n");
    WriteArchive(game.path() / "PXD", archive_layout::kFolder, std::vector<ArchiveItem>{{"BLANK", {0}}});
    WriteArchive(game.path() / "SE", archive_layout::kUnsigned, effects);
    if (!voices.empty()) WriteArchive(game.path() / "VOICE", archive_layout::kFolder, voices);
    if (!music.empty()) WriteArchive(game.path() / "WMSC", archive_layout::kSigned, music);
    std::string error;
    auto start = AssembleScenario(scenario, {}, error);
    EXPECT_TRUE(start) << error;
    if (start) WriteArchive(game.path() / "ISF", archive_layout::kSigned, std::vector<ArchiveItem>{{"START", *start}});
  }

  void Run(const std::string& moreArguments = "") {
    const RunResult run = RunHeadless(
        game, "--trace " + game.str() + "/trace.txt --audio " + game.str() + "/mix.wav " + moreArguments);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("msgbox"), std::string::npos) << run.output;
    mix = ReadCapturedMix(game.str() + "/mix.wav");
    ASSERT_GT(mix.rate, 0u);
    std::ifstream trace(game.str() + "/trace.txt");
    for (std::string line; std::getline(trace, line);) {
      std::istringstream words(line);
      Step step;
      std::string kind, scenario, offset;
      if (words >> step.time >> kind >> scenario >> offset >> step.opcode && kind == "step") steps.push_back(step);
    }
  }

  // The steps of one opcode, with the time the next step came.
  std::vector<std::pair<DWORD, DWORD>> Spans(const std::string& opcode) const {
    std::vector<std::pair<DWORD, DWORD>> spans;
    for (size_t i = 0; i + 1 < steps.size(); ++i)
      if (steps[i].opcode == opcode) spans.push_back({steps[i].time, steps[i + 1].time});
    return spans;
  }
  double Level(DWORD fromMs, DWORD toMs) const {
    return ChannelRms(mix.samples, 0, mix.FrameAt(fromMs), mix.FrameAt(toMs) - mix.FrameAt(fromMs));
  }

  TempFolder game;
  CapturedMix mix;
  std::vector<Step> steps;
};

// The length a file decodes to, in ms, as the game decodes it.
double DecodedMs(const std::vector<uint8_t>& file) {
  COggMemoryDecoder ogg;
  if (ogg.Open(file.data(), static_cast<DWORD>(file.size())))
    return 1000.0 * static_cast<double>(ogg.GetPcmSize()) / ogg.GetFormat().nAvgBytesPerSec;
  const auto wave = ParseWave(file);
  if (!wave) return 0;
  if (wave->FormatTag() == WAVE_FORMAT_PCM) return 1000.0 * wave->dataSize / wave->Format().nAvgBytesPerSec;
  const auto pcm = ConvertWaveToPcm(*wave, file);
  return pcm ? 1000.0 * static_cast<double>(pcm->data.size()) / pcm->format.nAvgBytesPerSec : 0;
}

double Decibels(double measured, double expected) { return 20 * std::log10(measured / expected); }

TEST(SoundCapture, WaitedPlaysLastTheirDecodedLengthAtTheTablesLevels) {
  const std::vector<ArchiveItem> files = {
      {"P16M.WAV", ToneWave(22050, 1, 16, 300, kAmplitude)},
      {"P16S.WAV", ToneWave(22050, 2, 16, 300, kAmplitude, true)},
      {"P8M.WAV", ToneWave(22050, 1, 8, 300, kAmplitude, true)},
      {"P8S.WAV", ToneWave(22050, 2, 8, 300, kAmplitude)},
      {"IMA.WAV", ToneImaAdpcm(22050, 300, kAmplitude)},
      {"MS.WAV", ToneMsAdpcm(22050, 300, kAmplitude)},
      {"TONE.OGG", ToneOgg(22050, 1, 300, kAmplitude)},
  };
  std::string scenario;
  for (size_t slot = 0; slot < files.size(); ++slot)
    scenario += "SELOAD \"" + files[slot].name + "\" v:" + std::to_string(slot) + "\n";
  for (size_t slot = 0; slot < files.size(); ++slot) scenario += "SEPLAY v:" + std::to_string(slot) + " v:0\n";
  const int percents[] = {50, 0, 150, 100};
  for (int percent : percents) scenario += "VOLUME b:2 v:" + std::to_string(percent) + "\nSEPLAY v:0 v:0\n";
  SoundRun run(scenario + "END\n", files);
  ASSERT_NO_FATAL_FAILURE(run.Run());
  const auto spans = run.Spans("SEPLAY");
  ASSERT_EQ(spans.size(), files.size() + std::size(percents));

  auto expectedLevel = [](int percent) {
    const int level = kEffectVolume * std::min(percent, 100) / 100;
    return kAmplitude / std::sqrt(2.0) * GainOfHundredthsDb(AttenuationTable()[level]);
  };
  for (size_t i = 0; i < spans.size(); ++i) {
    const bool ofAFile = i < files.size();
    const std::string& name = files[ofAFile ? i : 0].name;
    const int percent = ofAFile ? 100 : percents[i - files.size()];
    SCOPED_TRACE(name + " at " + std::to_string(percent) + " %");
    const double decoded = DecodedMs(files[ofAFile ? i : 0].data);
    const auto [start, next] = spans[i];
    // The frame update sees the end on the pass after the last sample.
    EXPECT_GE(next - start, decoded);
    EXPECT_LE(next - start, decoded + 3);
    const double level = run.Level(start + 40, start + static_cast<DWORD>(decoded) - 40);
    if (percent == 0) {
      EXPECT_EQ(level, 0);
      continue;
    }
    EXPECT_NEAR(Decibels(level, expectedLevel(percent)), 0, 1);
    // Heard to its end, and not a millisecond past the next step.
    EXPECT_GT(run.Level(start + static_cast<DWORD>(decoded) - 25, start + static_cast<DWORD>(decoded) - 5), 0);
  }
  EXPECT_EQ(run.Level(run.steps.back().time + 5, run.steps.back().time + 50), 0);
}

TEST(SoundCapture, ALoopAFadeTheVoiceAndTheMusicSoundAsTheirStatesSay) {
  const std::vector<ArchiveItem> effects = {{"LOOP.WAV", ToneWave(22050, 1, 16, 200, kAmplitude)}};
  const std::vector<ArchiveItem> voices = {{"LINE.OGG", ToneOgg(22050, 1, 400, kAmplitude)}};
  const std::vector<ArchiveItem> music = {{"SONG.ogg", ToneOgg(22050, 2, 500, kAmplitude)}};
  SoundRun run(
      "SELOAD \"LOOP.WAV\" v:3\nSEPLAY v:67 v:0\n"  // slot 3 looping
      "TIMER v:500\nWAITTIMER\nSEFADE v:3 v:400\n"   // then fading out over 400 ms
      "TIMER v:600\nWAITTIMER\n"
      "VOICE \"LINE.OGG\"\nVOICEPLAY b:1\nWAITVOICE\n"
      "BGM \"SONG.ogg\" b:0\nTIMER v:1600\nWAITTIMER\n"  // three times round the music's loop
      "BGMSTOP\nTIMER v:300\nWAITTIMER\nEND\n",
      effects, voices, music);
  ASSERT_NO_FATAL_FAILURE(run.Run());
  const DWORD loop = run.Spans("SEPLAY").at(0).first;
  EXPECT_GT(run.Level(loop + 250, loop + 450), 0) << "the effect loops past its 200 ms";
  const DWORD fade = run.Spans("SEFADE").at(0).first;
  const double early = run.Level(fade + 20, fade + 100), late = run.Level(fade + 250, fade + 350);
  EXPECT_GT(early, late * 1.5);
  EXPECT_GT(late, 0);
  EXPECT_EQ(run.Level(fade + 420, fade + 550), 0) << "the fade has stopped the slot";

  // The voice's first level waits once after the activation, so it starts
  // with the wait for it; the wait ends with its last sample.
  const auto [voice, afterVoice] = run.Spans("WAITVOICE").at(0);
  const double decoded = DecodedMs(voices[0].data);
  EXPECT_GE(afterVoice - voice, decoded - 2);
  EXPECT_LE(afterVoice - voice, decoded + 3);
  EXPECT_GT(run.Level(voice + 50, voice + 350), 0);

  const DWORD bgm = run.Spans("BGM").at(0).first;
  EXPECT_GT(run.Level(bgm + 600, bgm + 1500), 0) << "the music loops past its 500 ms";
  const DWORD stop = run.Spans("BGMSTOP").at(0).first;
  EXPECT_EQ(run.Level(stop + 5, stop + 250), 0) << "silent after BGMSTOP";
}

// Held Ctrl skips: the effect the script would wait for and the voice are
// left out, unheard, and the script does not wait for them.
TEST(SoundCapture, SkippingLeavesOutTheWaitedEffectAndTheVoice) {
  const std::vector<ArchiveItem> effects = {{"BEEP.WAV", ToneWave(22050, 1, 16, 300, kAmplitude)}};
  const std::vector<ArchiveItem> voices = {{"LINE.OGG", ToneOgg(22050, 1, 400, kAmplitude)}};
  SoundRun run("TIMER v:50\nWAITTIMER\nSELOAD \"BEEP.WAV\" v:4\nSEPLAY v:4 v:0\n"
               "VOICE \"LINE.OGG\"\nVOICEPLAY b:0\nTIMER v:500\nWAITTIMER\nEND\n",
               effects, voices);
  run.game.Write("events.txt", "10 keydown CONTROL\n");
  ASSERT_NO_FATAL_FAILURE(run.Run("--events " + run.game.str() + "/events.txt"));
  EXPECT_EQ(ChannelRms(run.mix.samples, 0), 0);
  for (const char* opcode : {"SEPLAY", "VOICEPLAY"}) {
    const auto [start, next] = run.Spans(opcode).at(0);
    EXPECT_LE(next - start, 2u) << opcode << " is not waited for";
  }
}

}  // namespace
