/*
 * Runs the MIDI sequencer, the MIDI output and the multimedia timer on headless ports and a
 * headless clock. The port tests install their ports globally through SetMidiPorts and take them
 * out again before the local object goes, then compare the bytes each port received. The timer
 * test advances the platform's clock by hand and waits in real time for the ticks to arrive.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/api/Clock.h"
#include "platform/headless/HeadlessMidi.h"
#include "platform/headless/HeadlessPlatform.h"
#include "sound/MidiSequencer.h"

namespace {

// What closing an open port sends: all notes off on the 16 channels, stop and
// reset, then the device reset (sustain and all notes off per channel).
std::vector<BYTE> SilencingBytes() {
  std::vector<BYTE> bytes;
  for (BYTE c = 0; c < 16; ++c) bytes.insert(bytes.end(), {BYTE(0xB0 | c), 123, 0});
  bytes.insert(bytes.end(), {0xFC, 0xFF});
  // Six bytes per channel, so the whole sequence is 48 + 2 + 96 = 146 bytes.
  for (BYTE c = 0; c < 16; ++c) bytes.insert(bytes.end(), {BYTE(0xB0 | c), 64, 0, BYTE(0xB0 | c), 123, 0});
  return bytes;
}

TEST(MidiProbe, WithoutAMidiDeviceTheMapperDoesNotOpen) {
  SetMidiPorts(nullptr);
  CMidiSequencer probe;
  EXPECT_EQ(probe.mapperOpened, 0);
}

TEST(MidiProbe, TheMapperOpensAndIsLeftSilentAndClosed) {
  CHeadlessMidiPorts ports(2);
  SetMidiPorts(&ports);
  {
    CMidiSequencer probe;
    EXPECT_EQ(probe.mapperOpened, 1);
    // The port is closed again while the probe still lives; what remains of the attempt is
    // mapperOpened.
    EXPECT_EQ(ports.OpenPorts(), 0);
  }
  EXPECT_EQ(ports.Written(0), SilencingBytes());  // the mapper is the first port
  EXPECT_TRUE(ports.Written(1).empty());
  SetMidiPorts(nullptr);
}

TEST(MidiOut, OpeningKeepsOneDeviceAndMessagesGoOutWhole) {
  CHeadlessMidiPorts ports(2);
  SetMidiPorts(&ports);
  CMidiOut out;
  EXPECT_FALSE(out.Close());
  EXPECT_FALSE(out.ShortMsg(0x90));
  ASSERT_TRUE(out.Open(1));
  ASSERT_TRUE(out.Open(1));  // already open there
  EXPECT_EQ(ports.OpenPorts(), 1);
  EXPECT_TRUE(out.ChannelMsg(0x93, 60, 100));
  // The status sits in the low byte, so 0x0040C5 goes out as 0xC5, 0x40 and the zero above them is
  // dropped.
  EXPECT_TRUE(out.ShortMsg(0x0040C5));  // program change: two bytes
  EXPECT_TRUE(out.ShortMsg(0xF8));      // timing clock: one byte
  EXPECT_EQ(ports.Written(1), (std::vector<BYTE>{0x93, 60, 100, 0xC5, 0x40, 0xF8}));
  ASSERT_TRUE(out.Open(0));  // another device: the first is closed and silenced
  EXPECT_EQ(ports.OpenPorts(), 1);
  // The 6 are the three messages sent before: 3 + 2 + 1 bytes.
  EXPECT_EQ(ports.Written(1).size(), 6 + SilencingBytes().size());
  EXPECT_FALSE(out.Open(5));
  // The failed Open has still given up port 0, so no device is left open.
  EXPECT_FALSE(out.IsOpen());
  SetMidiPorts(nullptr);
}

class CountingTimer : public CMultimediaTimer {
 public:
  void OnTimer() override { ++ticks; }
  // Atomic because the test polls it while OnTimer may be running on another thread.
  std::atomic<int> ticks{0};
};

// Gives up after five seconds, and asks for the exact count: an overshoot fails as well.
bool WaitForTicks(const CountingTimer& timer, int ticks) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (timer.ticks < ticks && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return timer.ticks == ticks;
}

TEST(MultimediaTimer, TicksFollowTheClockUntilStopped) {
  CHeadlessPlatform platform;
  CountingTimer timer;
  ASSERT_TRUE(timer.Start(10));
  EXPECT_TRUE(timer.IsRunning());
  // Ticks fall due at 10, 20 and so on to 90, which makes nine; the odd 5 ms keep the end off a
  // tick boundary.
  platform.Clock().Advance(95);
  EXPECT_TRUE(WaitForTicks(timer, 9));
  timer.Stop();
  EXPECT_FALSE(timer.IsRunning());
  platform.Clock().Advance(100);
  // Leaves real time for a stray tick to show up before the count is checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(timer.ticks, 9);
}

}  // namespace
