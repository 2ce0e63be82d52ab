// Audio sources on the headless output: play, pause, resume, stop and restart positions,
// clip ends, pitch, and positions that follow real time; then the device output, which
// must keep exactly the positions the headless output keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioSource;

// A mono clip holding one constant value at the default rate. The sample count is truncated to a
// whole number.
AudioClipPtr Tone(float seconds, float value = 0.5f) {
  return AudioClip::Create("tone", 1,
                           std::vector<float>(static_cast<size_t>(seconds * 44100), value));
}

// Keeps SDL_AUDIODRIVER as it was once the test is over.
class ScopedAudioDriver {
 public:
  // The old value is copied into a string before setenv runs, because the pointer from getenv may
  // not survive the change.
  explicit ScopedAudioDriver(const char* driver) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~ScopedAudioDriver() {
    if (old_)
      setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }

 private:
  // Empty means the variable was not set at all, in which case the destructor removes it instead
  // of leaving an empty value.
  std::optional<std::string> old_;
};

// Each test calls Build first; until then source is null and there is no audio system. The system
// sits in an optional so that a test can pick the output, and change the environment, before it is
// constructed.
class AudioSourceTest : public ::testing::Test {
 protected:
  void Build(engine::AudioOutput output = engine::AudioOutput::Headless) {
    audio.emplace(engine, output);
    // The builder runs before Awake, so clearing playOnAwake here is early enough to keep the
    // source silent until a test calls Play.
    engine.LoadSceneNow([this](engine::Scene& s) {
      source = &s.Create("Speaker").AddComponent<AudioSource>();
      source->playOnAwake = false;
      source->clip = Tone(1.0f);
    });
  }
  // Ends the audio system while the engine it was given still exists.
  void TearDown() override { audio.reset(); }

  // Runs whole frames only. Rounding matters: 0.3 / 0.02 can come out just under 15, and
  // truncating it would lose a frame.
  void Step(double seconds, double frame = 0.02) {
    for (long i = std::lround(seconds / frame); i > 0; --i) engine.RunFrame(frame);
  }

  engine::Engine engine;
  std::optional<engine::AudioSystem> audio;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PauseKeepsThePositionAndUnPauseGoesOnFromIt) {
  Build();
  source->Play();
  Step(0.5);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  // A paused source must not move. If it did, this second would carry it past the end of the 1 s
  // clip.
  Step(1.0);
  EXPECT_NEAR(source->time(), 0.5, 1e-3);

  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  Step(0.3);
  EXPECT_NEAR(source->time(), 0.8, 1e-3);
}

TEST_F(AudioSourceTest, PlayRestartsAndStopRewindsForGood) {
  Build();
  source->Play();
  Step(0.4);
  // Play on a source that is already playing starts it over instead of being ignored.
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  Step(0.1);
  EXPECT_NEAR(source->time(), 0.1, 1e-3);

  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  // Neither resuming nor pausing brings a stopped source back.
  source->UnPause();
  source->Pause();
  source->UnPause();
  Step(0.2);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, ClipEndStopsUnlessLooping) {
  Build();
  source->Play();
  // 0.2 s past the end of the clip: the source stops by itself and its position returns to 0.
  Step(1.2);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);

  source->loop = true;
  source->Play();
  // A looping source carries the excess over, so 1.3 s into a 1 s clip is 0.3 s.
  Step(1.3);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.3, 1e-3);
}

TEST_F(AudioSourceTest, PitchScalesHowFastThePositionMoves) {
  Build();
  struct Case {
    float pitch;
    double seconds;
    double expected;
  };
  // The position moves by pitch times real seconds: 2 * 0.2 = 0.4. Pitch 0 plays without moving,
  // and 5 is held to 3, so 0.1 s gives 0.3. The rows stay short of the clip's end, which would
  // reset the position.
  for (const Case& c :
       {Case{2.0f, 0.2, 0.4}, Case{0.5f, 0.6, 0.3}, Case{0.0f, 0.3, 0.0}, Case{5.0f, 0.1, 0.3}}) {
    source->pitch = c.pitch;
    source->Play();
    Step(c.seconds);
    EXPECT_NEAR(source->time(), c.expected, 1e-3) << "pitch " << c.pitch;
  }
}

TEST_F(AudioSourceTest, PositionsFollowRealTimeWhileGameTimeIsStopped) {
  Build();
  // With game time stopped the frames still carry real seconds, and the audio position follows
  // those.
  engine.SetTimeScale(0);
  source->Play();
  Step(0.5);
  EXPECT_NEAR(source->time(), 0.5, 1e-3);
}

TEST_F(AudioSourceTest, DeactivationStopsAndAnInactiveSourceRefusesToPlay) {
  Build();
  source->Play();
  Step(0.2);
  source->gameObject().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  // Emptied so that the last log line can be tied to the refused Play below.
  engine::Log::ClearRecent();
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  ASSERT_FALSE(engine::Log::Recent().empty());
  EXPECT_NE(engine::Log::Recent().back().find("disabled audio source"), std::string::npos);

  // Coming back with playOnAwake plays from the start.
  source->playOnAwake = true;
  source->gameObject().SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, AnotherClipStopsThePlayingOne) {
  Build();
  source->Play();
  Step(0.2);
  // The change is checked after some frames, not at the assignment itself, so the source may
  // notice it as late as that.
  source->clip = Tone(2.0f);
  Step(0.1);
  EXPECT_FALSE(source->isPlaying());
}

// Compares whole sample positions for equality, so even a rounding difference of one sample
// between the outputs fails.
TEST(AudioOutput, DeviceKeepsTheHeadlessPositions) {
  // The same script of plays, pauses, pitches and uneven frames (one longer than the
  // engine's frame cap) on both outputs.
  auto run = [](engine::AudioOutput output, bool& hadDevice) {
    engine::Engine e;
    engine::AudioSystem sys(e, output);
    hadDevice = sys.hasDevice();
    AudioSource* s = nullptr;
    e.LoadSceneNow([&](engine::Scene& scene) {
      s = &scene.Create("Speaker").AddComponent<AudioSource>();
      s->playOnAwake = false;
      // Looping makes the positions wrap around the short clip instead of stopping at its end, so
      // wrapping is compared too.
      s->loop = true;
      s->clip = Tone(0.7f);
    });
    std::vector<int> positions;
    const double frames[] = {0.016, 0.017, 0.5, 0.033, 0.0166, 0.2, 0.001, 0.05};
    s->Play();
    for (int round = 0; round < 3; ++round) {
      for (double f : frames) {
        e.RunFrame(f);
        positions.push_back(s->timeSamples());
      }
      // Pitch 1.3 applies from the second round on. The pause after the second round covers the
      // 0.1 s frame below; in the other rounds UnPause meets a source that is not paused and must
      // change nothing.
      if (round == 0) s->pitch = 1.3f;
      if (round == 1) s->Pause();
      e.RunFrame(0.1);
      s->UnPause();
    }
    return positions;
  };
  // Both flags start as the opposite of what is expected, so a run that does not set them fails.
  bool headlessDevice = true, dummyDevice = false;
  const auto headless = run(engine::AudioOutput::Headless, headlessDevice);
  std::vector<int> device;
  {
    // The variable has to be set before run constructs its AudioSystem, and the block puts it back
    // straight after.
    ScopedAudioDriver driver("dummy");
    device = run(engine::AudioOutput::Device, dummyDevice);
  }
  EXPECT_FALSE(headlessDevice);
  // Without an open device both runs would use the silent output and the comparison below would
  // prove nothing.
  ASSERT_TRUE(dummyDevice) << "SDL's dummy audio driver did not open";
  EXPECT_EQ(device, headless);
}

TEST_F(AudioSourceTest, NoDeviceFallsBackToSilentOutputAndSaysSo) {
  engine::Log::ClearRecent();
  {
    // SDL knows no driver of this name, so opening the device fails. The setting is needed just
    // while Build constructs the audio system.
    ScopedAudioDriver driver("no-such-driver");
    Build(engine::AudioOutput::Device);
  }
  EXPECT_FALSE(audio->hasDevice());
  // The fallback is reported once, not on each attempt or frame.
  int lines = 0;
  for (const auto& l : engine::Log::Recent())
    if (l.find("No audio device") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);

  source->Play();
  // Positions keep moving without a device, so game code waiting for a sound to end still gets
  // there.
  Step(0.3);
  EXPECT_NEAR(source->time(), 0.3, 1e-3);
}

}  // namespace
