// The mixer's groups and decibel parameters, and what the software mix makes of them:
// levels, silence at -80 dB, routing through parents, stereo, resampling and limiting.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/engine.hpp"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;
using engine::AudioSystem;

// The parameter name is a key of its own, bound to one group by ExposeVolume. Writing "SfxVolume"
// must therefore change the level of the group sfx and leave music at 0 dB.
TEST(AudioMixer, ExposedParametersSetAndReadTheirGroupsVolume) {
  auto mixer = AudioMixer::Create("test");
  auto music = mixer->AddGroup("Music");
  auto sfx = mixer->AddGroup("Sfx");
  mixer->ExposeVolume("MusicVolume", music);
  mixer->ExposeVolume("SfxVolume", sfx);

  // Starts away from 0 so that the next check proves GetFloat really wrote the group's default
  // level.
  float dB = 1;
  EXPECT_TRUE(mixer->GetFloat("SfxVolume", dB));
  EXPECT_EQ(dB, 0.0f);
  EXPECT_TRUE(mixer->SetFloat("SfxVolume", -80));
  EXPECT_TRUE(mixer->GetFloat("SfxVolume", dB));
  EXPECT_EQ(dB, -80.0f);
  EXPECT_EQ(sfx->volumeDb(), -80.0f);
  EXPECT_EQ(music->volumeDb(), 0.0f);

  // Levels below the floor are clamped when set, so -200 reads back as -80.
  EXPECT_TRUE(mixer->SetFloat("MusicVolume", -200));
  EXPECT_TRUE(mixer->GetFloat("MusicVolume", dB));
  EXPECT_EQ(dB, -80.0f);

  // Parameter names match by case, and an unknown name returns false. A failed GetFloat leaves the
  // caller's variable alone, hence the 7 that must survive.
  EXPECT_FALSE(mixer->SetFloat("sfxvolume", 0));
  dB = 7;
  EXPECT_FALSE(mixer->GetFloat("Nothing", dB));
  EXPECT_EQ(dB, 7.0f);
}

// A group's gain is its own factor, 10^(dB/20), times the factors of its parents up to the master.
// Ui runs through Sfx, while Music goes straight to the master.
TEST(AudioMixer, GainMultipliesAlongTheRouting) {
  auto mixer = AudioMixer::Create("test");
  auto music = mixer->AddGroup("Music");
  auto sfx = mixer->AddGroup("Sfx");
  auto ui = mixer->AddGroup("Ui", sfx);
  EXPECT_EQ(ui->parent(), sfx.get());
  EXPECT_EQ(sfx->parent(), mixer->master().get());
  EXPECT_EQ(mixer->FindGroup("Ui"), ui);

  struct Case {
    float master, sfx, ui;
    float expectUi, expectMusic;
  };
  // -6.0206 dB is a factor of 0.5, so Sfx and Ui both at that level give Ui 0.25 and leave Music
  // at 1. By the formula -80 dB would still be 0.0001, ten times the tolerance, so expecting 0
  // proves the floor means true silence. At -79.9 dB the formula applies again and gives about
  // 0.0001012.
  for (const Case& c : {Case{0, 0, 0, 1, 1}, Case{-6.0206f, 0, 0, 0.5f, 0.5f},
                        Case{0, -6.0206f, -6.0206f, 0.25f, 1}, Case{0, -80, 0, 0, 1},
                        Case{-80, 0, 0, 0, 0}, Case{0, -79.9f, 0, 0.0001012f, 1}}) {
    mixer->master()->SetVolumeDb(c.master);
    sfx->SetVolumeDb(c.sfx);
    ui->SetVolumeDb(c.ui);
    EXPECT_NEAR(ui->gain(), c.expectUi, 1e-5) << c.master << " " << c.sfx << " " << c.ui;
    EXPECT_NEAR(music->gain(), c.expectMusic, 1e-5);
  }

  // A parent has to belong to the mixer that adds the group; routing across mixers throws.
  auto other = AudioMixer::Create("other");
  EXPECT_THROW(mixer->AddGroup("Bad", other->master()), std::invalid_argument);
}

TEST(AudioMixer, GroupsKeepTheirMixerAlive) {
  engine::AudioMixerGroupPtr sfx;
  {
    auto mixer = AudioMixer::Create("test");
    sfx = mixer->AddGroup("Sfx");
  }
  // The local mixer pointer is gone by now. The group still needs the master for its gain and the
  // mixer for its name, so holding a group has to keep both alive.
  sfx->SetVolumeDb(-6.0206f);
  EXPECT_NEAR(sfx->gain(), 0.5f, 1e-5);
  EXPECT_EQ(sfx->audioMixer().name(), "test");
}

// Calls AudioSystem::Mix directly, with no audio system object and no frames run, so positions
// move just by the number of frames mixed. The mixer is declared before its groups because their
// initialisers use it.
class SoftwareMixTest : public ::testing::Test {
 protected:
  // The source is started by hand once its clip, group and volume are set. A null group is allowed
  // and leaves the sound at the source's own level.
  AudioSource& AddSource(engine::AudioClipPtr clip, engine::AudioMixerGroupPtr group,
                         float volume = 1) {
    auto& s = engine::GameObject::Create("Speaker").AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.clip = std::move(clip);
    s.outputAudioMixerGroup = std::move(group);
    s.volume = volume;
    s.Play();
    return s;
  }
  // Left and right of each mixed frame.
  std::vector<float> Mix(int frames) {
    // Prefilled with 99, a value no mix should yield, so samples that Mix fails to write show up
    // in the checks.
    std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f);
    AudioSystem::Mix(out.data(), frames);
    return out;
  }

  engine::Engine engine;
  engine::AudioMixerPtr mixer = AudioMixer::Create("test");
  engine::AudioMixerGroupPtr music = mixer->AddGroup("Music");
  engine::AudioMixerGroupPtr sfx = mixer->AddGroup("Sfx");
};

TEST_F(SoftwareMixTest, LevelsFollowVolumeAndGroupsAndMutedGroupsKeepTime) {
  auto dc = AudioClip::Create("dc", 1, std::vector<float>(44100, 0.8f));
  AudioSource& s = AddSource(dc, sfx, 0.5f);
  mixer->ExposeVolume("SfxVolume", sfx);

  // 0.8 from the clip times 0.5 source volume is 0.4, with both groups at 0 dB. The mono clip has
  // to reach both channels.
  auto out = Mix(64);
  for (float v : out) ASSERT_FLOAT_EQ(v, 0.4f);

  mixer->SetFloat("SfxVolume", -80);
  out = Mix(64);
  for (float v : out) ASSERT_EQ(v, 0.0f);
  EXPECT_TRUE(s.isPlaying());
  // Two mixes of 64 frames make 128: the silent one still moved the position on, so a group that
  // is turned up again is heard at the right place.
  EXPECT_EQ(s.timeSamples(), 128);

  mixer->SetFloat("SfxVolume", 0);
  // With Sfx back at 0 dB the master alone halves 0.4 to 0.2.
  mixer->master()->SetVolumeDb(-6.0206f);
  out = Mix(64);
  for (float v : out) ASSERT_NEAR(v, 0.2f, 1e-5);

  s.mute = true;
  out = Mix(8);
  for (float v : out) ASSERT_EQ(v, 0.0f);
}

TEST_F(SoftwareMixTest, StereoChannelsStaySeparateAndMonoFillsBoth) {
  // 100 interleaved frames. The two sides differ in size and sign, so swapped or blended channels
  // would fail.
  std::vector<float> lr;
  for (int i = 0; i < 100; ++i) {
    lr.push_back(0.25f);
    lr.push_back(-0.5f);
  }
  AddSource(AudioClip::Create("stereo", 2, lr), music);
  auto out = Mix(10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_FLOAT_EQ(out[2 * i], 0.25f);
    EXPECT_FLOAT_EQ(out[2 * i + 1], -0.5f);
  }
}

// Sample i holds i/1000, so a straight line between two samples gives exactly position/1000. At
// pitch 1.25, frame 1 lies at position 1.25 and must read 0.00125. The furthest read, 2 * 199 =
// 398, stays inside the clip.
TEST_F(SoftwareMixTest, PitchResamplesByInterpolating) {
  std::vector<float> ramp(1000);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 1000.0f;
  AudioSource& s = AddSource(AudioClip::Create("ramp", 1, ramp), nullptr);
  for (float pitch : {0.5f, 1.0f, 2.0f, 1.25f}) {
    s.pitch = pitch;
    // Play rewinds; without it the next pitch would begin where the last mix ended.
    s.Play();
    auto out = Mix(200);
    for (int k = 0; k < 200; ++k)
      ASSERT_NEAR(out[2 * k], pitch * k / 1000.0f, 1e-5) << "pitch " << pitch << " frame " << k;
  }
}

TEST_F(SoftwareMixTest, ClipsAtOtherRatesPlayAtTheirOwnSpeed) {
  auto slow = AudioClip::Create("22k", 1, std::vector<float>(22050, 0.1f), 22050);
  AudioSource& s = AddSource(slow, nullptr);
  // 4410 output frames at 44100 Hz are 0.1 s, which is 2205 samples of this 22050 Hz clip.
  // Treating the clip as 44100 Hz would play it at double speed.
  Mix(4410);
  EXPECT_NEAR(s.time(), 0.1, 1e-6);
  EXPECT_FLOAT_EQ(slow->length(), 1.0f);
}

TEST_F(SoftwareMixTest, TheMixIsLimitedToFullScale) {
  auto loud = AudioClip::Create("loud", 1, std::vector<float>(100, 0.9f));
  AddSource(loud, music);
  AddSource(loud, sfx);
  // Two sources share one clip and sum to 1.8, which must be cut to exactly 1.
  auto out = Mix(20);
  for (float v : out) ASSERT_EQ(v, 1.0f);
}

// Refused are three channels, five samples that do not divide into two channels, and a rate of
// zero.
TEST(AudioClip, RejectsMalformedSampleData) {
  EXPECT_THROW(AudioClip::Create("x", 3, std::vector<float>(6)), std::invalid_argument);
  EXPECT_THROW(AudioClip::Create("x", 2, std::vector<float>(5)), std::invalid_argument);
  EXPECT_THROW(AudioClip::Create("x", 1, std::vector<float>(5), 0), std::invalid_argument);
  // samples() counts per channel: 88200 / 2 = 44100, one second at the default rate.
  auto c = AudioClip::Create("x", 2, std::vector<float>(88200));
  EXPECT_EQ(c->samples(), 44100);
  EXPECT_FLOAT_EQ(c->length(), 1.0f);
}

}  // namespace
