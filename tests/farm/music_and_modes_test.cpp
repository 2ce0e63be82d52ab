// The level's music (which songs start and stop, the field song of the draw and its toggle),
// a mode bringing up a level already placed in the scene, and the scene-set tween that the
// machine effects play and pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_manager.hpp"
#include "audio/game_sounds.hpp"
#include "farm_fixture.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/tween_animation.hpp"

using namespace engine;
using farm_test::FarmFixture;

namespace {

class LevelMusic : public FarmFixture {
 protected:
  // The base SetUp comes first because the scene is built on what it prepares. The manager has to
  // exist before a test builds its level, since the level's start plays and stops songs through
  // it.
  void SetUp() override {
    FarmFixture::SetUp();
    h.Build([&](Scene& s) {
      auto& manager = s.Create("AudioManager").AddComponent<AudioManager>();
      // The order matters: the toggle test reads the two field songs by place, KalvoranSong as
      // sounds[3] and KalvoranSong1 as sounds[4].
      for (const char* name : {"Gameplay", "Gameplay1", "MainMenu", "KalvoranSong", "KalvoranSong1",
                               "Winpanelsound", "Wincamerasound"}) {
        Sound sound;
        sound.name = name;
        sound.clip = AudioClip::Create(name, 1, std::vector<float>(44100 * 60, 0.1f));
        sound.mixer = mixer->FindGroup("Music");
        // A looping song does not run out by itself, so one found silent has been stopped or
        // paused, or was never started.
        sound.loop = true;
        manager.sounds.push_back(sound);
      }
    });
    Steps(1);
  }
  // An unknown name fails the test instead of just returning false, which would let a misspelt
  // name pass an EXPECT_FALSE. A sound without a source counts as not playing.
  bool Playing(const char* name) {
    for (const Sound& s : AudioManager::instance->sounds)
      if (s.name == name) return s.source && s.source->isPlaying();
    ADD_FAILURE() << "no sound " << name;
    return false;
  }

  AudioSystem audio{h.engine(), AudioOutput::Headless};
  AudioMixerPtr mixer = GameSounds::CreateMixer();
};

// Four songs are started by hand and the level has to stop three of them. KalvoranSong1 plays on,
// so whoever needs both field songs silent after a level's start has to stop that one as well.
TEST_F(LevelMusic, TheLevelStartsGameplayAndLeavesTheSecondFieldSongPlaying) {
  for (const char* name : {"KalvoranSong", "KalvoranSong1", "Winpanelsound", "MainMenu"})
    AudioManager::instance->PlaySound(name);
  BuildLevel();
  EXPECT_TRUE(Playing("Gameplay"));
  EXPECT_FALSE(Playing("KalvoranSong"));
  EXPECT_FALSE(Playing("Winpanelsound"));
  EXPECT_FALSE(Playing("MainMenu"));
  EXPECT_TRUE(Playing("KalvoranSong1"));
}

TEST_F(LevelMusic, TheDrawnFieldSongPlaysInTheTractorAndTheToggleHoldsIt) {
  for (int draw : {0, 1}) {
    SCOPED_TRACE(draw);
    const char* song = draw == 1 ? "KalvoranSong" : "KalvoranSong1";
    const char* other = draw == 1 ? "KalvoranSong1" : "KalvoranSong";
    // Both field songs are stopped so that nothing from the previous pass, or from before the
    // level, can be taken for the song that opening the door starts.
    AudioManager::instance->StopSound("KalvoranSong");
    AudioManager::instance->StopSound("KalvoranSong1");
    BuildLevel();
    SpawnTractor();
    // Set by hand before the door opens, so the outcome does not depend on chance: 1 must give
    // KalvoranSong and 0 KalvoranSong1.
    gm->i = draw;
    gm->DoorOpen();
    StepSeconds(1.1);
    EXPECT_TRUE(Playing(song));
    EXPECT_FALSE(Playing(other));
    EXPECT_FALSE(Playing("Gameplay"));
    gm->PauseSound();
    EXPECT_FALSE(Playing(song));
    EXPECT_TRUE(Shown(ui->SoundOnButton));
    EXPECT_FALSE(Shown(ui->SoundOffButton));
    // The place in the song is noted during the pause and compared after a second of silence. A
    // song that had only been muted would be a second further on, far outside the 0.05 s allowed.
    const float at = AudioManager::instance->sounds[draw == 1 ? 3 : 4].source->time();
    StepSeconds(1);
    gm->ResumeSound();
    EXPECT_TRUE(Playing(song));
    EXPECT_NEAR(AudioManager::instance->sounds[draw == 1 ? 3 : 4].source->time(), at, 0.05f);
    EXPECT_FALSE(Shown(ui->SoundOnButton));
    EXPECT_TRUE(Shown(ui->SoundOffButton));
    // The win stops every song and plays its own.
    gm->GameWinScreen();
    // The win has two sounds in turn: the camera's is playing after 1.1 s, the panel's after 1.1 +
    // 7.1 = 8.2 s.
    StepSeconds(1.1);
    EXPECT_FALSE(Playing(song));
    EXPECT_TRUE(Playing("Wincamerasound"));
    StepSeconds(7.1);
    EXPECT_TRUE(Playing("Winpanelsound"));
  }
}

// SelectedLevel is static and outlives the test, and no fixture resets it here, so the test resets
// the controller at both ends.
TEST(CarrierModes, APlacedLevelIsWokenAndAMissingOneIsReported) {
  testing_support::Harness h;
  AppController::ResetForTests();
  AppController::SelectedLevel = 1;
  CarrierMode* mode = nullptr;
  GameObject* placed[2] = {};
  h.Build([&](Scene& s) {
    GameObject& root = s.Create("Mode");
    // The root stays inactive while the list is filled, so the mode starts only when both levels
    // are in it and SelectedLevel = 1 can find the second.
    root.SetActive(false);
    mode = &root.AddComponent<CarrierMode>();
    mode->canspawn = false;
    for (int k = 0; k < 2; ++k) {
      placed[k] = &s.Create("Level" + std::to_string(k), &root.transform());
      placed[k]->SetActive(false);
      mode->Levels.push_back({{}, placed[k]});
    }
    root.SetActive(true);
  });
  h.Frames(2);
  EXPECT_FALSE(placed[0]->activeSelf());
  EXPECT_TRUE(placed[1]->activeSelf());
  EXPECT_EQ(mode->level(), placed[1]);
  // Past the mode's levels: nothing comes up, and the start goes on.
  AppController::SelectedLevel = 7;
  // This mode has a single level, so only index 0 exists and 7 lies past the end. level() must
  // then be null.
  h.Build([&](Scene& s) {
    mode = &s.Create("Mode").AddComponent<CarrierMode>();
    mode->Levels.push_back({{"Level", [](GameObject&) {}}, {}});
  });
  h.Frames(2);
  EXPECT_EQ(mode->level(), nullptr);
  AppController::ResetForTests();
}

TEST(SceneTweens, PlayPauseAndGoOnFromWhereItStood) {
  testing_support::Harness h;
  TweenAnimation* spin = nullptr;
  TweenAnimation* bob = nullptr;
  h.Build([&](Scene& s) {
    spin = &s.Create("Roller").AddComponent<TweenAnimation>();
    spin->delta = {0, 0, 90};
    spin->duration = 1;
    bob = &s.Create("Disc").AddComponent<TweenAnimation>();
    bob->kind = TweenAnimation::Kind::LocalMove;
    bob->delta = {0, 1, 0};
    bob->duration = 0.5f;
    bob->loops = 2;
    bob->loopType = LoopType::Yoyo;
    bob->autoPlay = true;
  });
  // 25 frames of 0.02 s are 0.5 s. The roller has no autoPlay, so in that time it must not turn at
  // all.
  h.Frames(25, 0.02);
  EXPECT_FALSE(spin->isPlaying());
  EXPECT_NEAR(spin->transform().localEulerAngles().z, 0, 1e-3f);
  spin->Play();
  // Half of its one-second turn of 90 degrees gives 45.
  h.Frames(25, 0.02);
  EXPECT_NEAR(spin->transform().localEulerAngles().z, 45, 0.5f);
  spin->Pause();
  h.Frames(25, 0.02);
  EXPECT_NEAR(spin->transform().localEulerAngles().z, 45, 0.5f);
  spin->Play();
  spin->Play();  // already playing: nothing changes
  // Ten frames add 0.2 s, or 18 degrees, to the 45 it was paused at, which makes 63. A restart
  // would give 18, and a second tween running alongside would give more than 63.
  h.Frames(10, 0.02);
  EXPECT_NEAR(spin->transform().localEulerAngles().z, 63, 0.5f);
  // Up and back down, twice through, then it rests where it began.
  h.Frames(10, 0.02);
  EXPECT_FALSE(bob->isPlaying());
  EXPECT_NEAR(bob->transform().localPosition().y, 0, 1e-4f);
}

}  // namespace
