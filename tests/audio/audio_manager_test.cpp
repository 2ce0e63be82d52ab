// The audio manager: one manager for the process (a reloaded copy removes itself without
// running), a source per record on "Sound_<i>_<name>" children, first record of a name
// wins, unknown names and early requests ignored, and play, stop, pause and resume
// positions.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_manager.hpp"
#include "audio/game_sounds.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace {

using engine::AudioClip;
using engine::AudioSource;

// Remembers, every frame, how many audio sources exist: a copy of the manager that ran
// would show up as extra sources before its object goes away.
struct SourceCounter : engine::Component {
  // Points at the fixture's vector, so counts from a reloaded scene's counter land in the same
  // list as those from the first.
  std::vector<size_t>* counts = nullptr;
  void Update() override { counts->push_back(AudioSource::All().size()); }
};

// Registers two scenes: index 0 builds a manager with three records and a counter, index 1 has no
// manager of its own. Tests drive time by running frames by hand, so playback positions can be
// worked out from the number of frames.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.SetBuildTable({[this](engine::Scene& s) { BuildAudioScene(s); },
                          [](engine::Scene& s) { s.Create("Empty"); }});
    engine.LoadSceneNow(0);
  }

  // Runs again on each load of scene 0, so a reload really does create a second manager; built
  // keeps a reference to each one in order.
  void BuildAudioScene(engine::Scene& s) {
    auto& go = s.Create("AudioManager");
    auto& m = go.AddComponent<AudioManager>();
    m.sounds = Records();
    built.push_back(&m);
    s.Create("Counter").AddComponent<SourceCounter>().counts = &sourceCounts;
  }

  std::vector<Sound> Records() {
    // The samples hold a constant 0.5, so a mixed sample is simply 0.5 times the record's volume
    // and the group's gain. A half-second clip has 0.5 * 44100 = 22050 samples.
    auto clip = [](const char* name, float seconds) {
      return AudioClip::Create(name, 1,
                               std::vector<float>(static_cast<size_t>(seconds * 44100), 0.5f));
    };
    auto record = [](const char* name, engine::AudioClipPtr c, engine::AudioMixerGroupPtr g) {
      Sound s;
      s.name = name;
      s.clip = std::move(c);
      s.mixer = std::move(g);
      return s;
    };
    Sound click = record("Click", clip("click", 0.5f), mixer->FindGroup("Sfx"));
    Sound tune = record("Tune", clip("tune", 2.0f), mixer->FindGroup("Music"));
    tune.volume = 0.4f;
    tune.loop = true;
    // Shares the name of the first record but has its own clip, which gives the tests a duplicate
    // at index 2.
    Sound again = record("Click", clip("click2", 0.5f), mixer->FindGroup("Sfx"));
    return {click, tune, again};
  }

  // Rounds to the nearest frame count because the division may land just under a whole number: 0.3
  // / 0.02 must give 15 frames, where truncation could give 14.
  void Step(double seconds, double frame = 0.02) {
    for (long i = std::lround(seconds / frame); i > 0; --i) engine.RunFrame(frame);
  }
  AudioManager& manager() { return *AudioManager::instance; }
  // Relies on child i holding the source of record i, and on a frame having run, since the
  // children do not exist before that.
  AudioSource& sourceOf(int index) {
    return *manager().transform().GetChild(index).gameObject().GetComponent<AudioSource>();
  }

  // The engine is declared before the audio system because the latter is constructed from it;
  // members are destroyed in reverse, so the engine also outlives it.
  engine::Engine engine;
  engine::AudioSystem audio{engine, engine::AudioOutput::Headless};
  engine::AudioMixerPtr mixer = GameSounds::CreateMixer();
  // Tests false once the manager it refers to is destroyed, which lets a test check the fate of a
  // copy without touching a dead object.
  std::vector<engine::Ref<AudioManager>> built;
  std::vector<size_t> sourceCounts;
};

TEST_F(AudioManagerTest, FirstFrameGivesEachRecordASourceOnANumberedChild) {
  EXPECT_FALSE(manager().sounds[0].source);
  engine.RunFrame(0.02);
  const auto& kids = manager().transform().children();
  ASSERT_EQ(kids.size(), 3u);
  // The index in the name keeps the two Click records on distinct children.
  const char* names[] = {"Sound_0_Click", "Sound_1_Tune", "Sound_2_Click"};
  for (size_t i = 0; i < kids.size(); ++i) {
    EXPECT_EQ(kids[i]->gameObject().name(), names[i]);
    const Sound& rec = manager().sounds[i];
    AudioSource* src = kids[i]->gameObject().GetComponent<AudioSource>();
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(rec.source.get(), src);
    EXPECT_EQ(src->clip, rec.clip);
    EXPECT_EQ(src->outputAudioMixerGroup, rec.mixer);
    EXPECT_EQ(src->loop, rec.loop);
    EXPECT_FALSE(src->isPlaying());
  }

  // Loop is taken once, at binding; volume and pitch at every play.
  manager().sounds[1].loop = false;
  manager().sounds[1].volume = 0.9f;
  manager().sounds[1].pitch = 1.5f;
  manager().PlaySound("Tune");
  // The record now says false, but the source was bound while it still said true.
  EXPECT_TRUE(sourceOf(1).loop);
  EXPECT_FLOAT_EQ(sourceOf(1).volume, 0.9f);
  EXPECT_FLOAT_EQ(sourceOf(1).pitch, 1.5f);
}

TEST_F(AudioManagerTest, ASecondManagerFromAReloadedSceneRemovesItselfUnrun) {
  engine.RunFrame(0.02);
  AudioManager* first = &manager();
  first->PlaySound("Tune");
  Step(0.5);

  engine.LoadScene(0);
  engine.RunFrame(0.02);  // the scene comes back at the end of this frame
  ASSERT_EQ(built.size(), 2u);
  // Drops the counts taken before the reload, so the check below covers only the frames run after
  // the second manager was built.
  sourceCounts.clear();
  Step(0.1);

  EXPECT_EQ(AudioManager::instance.get(), first);
  EXPECT_FALSE(built[1]) << "the copy is destroyed";
  EXPECT_EQ(engine::FindObjectsOfType<AudioManager>(true).size(), 1u);
  for (size_t n : sourceCounts) EXPECT_EQ(n, 3u) << "the copy never made sources";
  ASSERT_EQ(first->transform().childCount(), 3);
  EXPECT_EQ(first->sounds[1].source.get(), &sourceOf(1));
  EXPECT_TRUE(sourceOf(1).isPlaying());
  // 0.5 s before the reload, 0.02 s for the frame that performs it and 0.1 s after add up to 0.62
  // s, so the tune neither stopped nor restarted.
  EXPECT_NEAR(sourceOf(1).time(), 0.62, 1e-3);

  // Sounds carry on across a load of another scene too.
  engine.LoadScene(1);
  Step(0.2);
  EXPECT_EQ(AudioManager::instance.get(), first);
  EXPECT_NEAR(sourceOf(1).time(), 0.82, 1e-3);
}

TEST_F(AudioManagerTest, TheFirstRecordOfANameIsTheOneUsed) {
  engine.RunFrame(0.02);
  manager().PlaySound("Click");
  EXPECT_TRUE(sourceOf(0).isPlaying());
  EXPECT_FALSE(sourceOf(2).isPlaying());

  // The duplicate cannot be reached by name, so its source is started directly; stopping and
  // pausing "Click" must then leave it playing.
  sourceOf(2).Play();
  manager().StopSound("Click");
  EXPECT_FALSE(sourceOf(0).isPlaying());
  EXPECT_TRUE(sourceOf(2).isPlaying());

  manager().Pause("Click");
  EXPECT_TRUE(sourceOf(2).isPlaying());
}

TEST_F(AudioManagerTest, UnknownNamesAndRequestsBeforeTheFirstFrameAreIgnored) {
  manager().PlaySound("Tune");  // no sources yet
  engine.RunFrame(0.02);
  // An early request is dropped and not queued, so the tune does not start once its source exists.
  EXPECT_FALSE(sourceOf(1).isPlaying());

  engine::Log::ClearRecent();
  // Names must match exactly: a different case, a trailing space and an empty string are as
  // unknown as "Nothing".
  for (const char* name : {"tune", "Tune ", "", "Nothing"}) {
    manager().PlaySound(name);
    manager().StopSound(name);
    manager().Pause(name);
    manager().Resume(name);
  }
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(sourceOf(i).isPlaying());
  EXPECT_TRUE(engine::Log::Recent().empty());
}

// The tune reaches 0.5 s, holds there through a second of pause, and gets to 0.8 s after 0.3 s
// more. The looping clip lasts 2 s, so no position here is affected by a wrap.
TEST_F(AudioManagerTest, PauseResumeStopAndReplayPositions) {
  engine.RunFrame(0.02);
  manager().PlaySound("Tune");
  Step(0.5);
  manager().Pause("Tune");
  Step(1.0);
  EXPECT_FALSE(sourceOf(1).isPlaying());
  EXPECT_NEAR(sourceOf(1).time(), 0.5, 1e-3);

  manager().Resume("Tune");
  Step(0.3);
  EXPECT_TRUE(sourceOf(1).isPlaying());
  EXPECT_NEAR(sourceOf(1).time(), 0.8, 1e-3);

  // Playing again restarts the one source rather than layering a copy.
  manager().PlaySound("Tune");
  EXPECT_EQ(sourceOf(1).time(), 0.0f);
  Step(0.2);
  EXPECT_NEAR(sourceOf(1).time(), 0.2, 1e-3);
  EXPECT_EQ(AudioSource::All().size(), 3u);

  // A stopped sound comes back only through PlaySound.
  manager().StopSound("Tune");
  manager().Resume("Tune");
  Step(0.2);
  EXPECT_FALSE(sourceOf(1).isPlaying());
  manager().PlaySound("Tune");
  EXPECT_TRUE(sourceOf(1).isPlaying());
  EXPECT_EQ(sourceOf(1).time(), 0.0f);
}

TEST_F(AudioManagerTest, MutedGroupsKeepPlayingAndAreHeardWhenRestored) {
  engine.RunFrame(0.02);
  mixer->SetFloat("MusicVolume", -80);
  manager().PlaySound("Tune");
  manager().PlaySound("Click");
  // Two channels of 64 frames, so the buffer holds 128 floats while Mix is given the frame count.
  std::vector<float> out(2 * 64);
  engine::AudioSystem::Mix(out.data(), 64);
  // Click keeps the default volume of 0.7, giving 0.35 per sample; anything leaking from the muted
  // tune would raise it.
  for (size_t i = 0; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], 0.5f * 0.7f);  // click only
  // Stays under the click's 0.5 s length, so the click is still playing when its group is muted
  // below and the mute itself is put to the test.
  Step(0.3);
  EXPECT_TRUE(sourceOf(1).isPlaying());

  mixer->SetFloat("MusicVolume", 0);
  mixer->SetFloat("SfxVolume", -80);
  engine::AudioSystem::Mix(out.data(), 64);
  for (size_t i = 0; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], 0.5f * 0.4f);  // tune only
}

}  // namespace
