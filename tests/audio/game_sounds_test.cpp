// The game's own sounds: a record for every sound name the game asks for, each with a
// clip that is really there and routed to music or effects; synthesis that comes out the
// same every time; and sound assets with mistakes rejected with the field named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/game_sounds.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/engine.hpp"

namespace {

// Checks the shipped sound records, the synthesized clips behind them, the mixer that routes them
// and the parser that reads them. The data cases call GameSounds directly and compare what comes
// back. One case builds an engine with a headless audio output instead and drives the manager
// frame by frame, judging it by mixed samples and by the source's time. The muting and parsing
// cases make their own mixer with CreateMixer rather than use the one from Mixer().
TEST(GameSounds, EveryNameTheGameUsesHasOneRecordWithARealClip) {
  const std::vector<std::string> music = {"Gameplay", "Gameplay1", "MainMenu", "KalvoranSong",
                                          "KalvoranSong1"};
  const std::vector<std::string> effects = {"BtnClick",   "Winpanelsound", "Wincamerasound",
                                            "CheckPoint", "LevelComplete", "PickUp",
                                            "PickUp2"};
  const auto sounds = GameSounds::LoadSounds();
  const auto musicGroup = GameSounds::Mixer()->FindGroup(GameSounds::kMusicGroup);
  const auto effectsGroup = GameSounds::Mixer()->FindGroup(GameSounds::kEffectsGroup);
  // With the exactly-one check below, an equal total leaves no room for a record outside the two
  // lists: 5 music and 7 effects make 12.
  EXPECT_EQ(sounds.size(), music.size() + effects.size());

  auto check = [&](const std::string& name, bool isMusic) {
    const auto n =
        std::count_if(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.name == name; });
    ASSERT_EQ(n, 1) << name;
    // The ASSERT above has already left the lambda if the name is missing, so find_if cannot
    // return end() here.
    Sound s =
        *std::find_if(sounds.begin(), sounds.end(), [&](const Sound& x) { return x.name == name; });
    EXPECT_EQ(s.mixer, isMusic ? musicGroup : effectsGroup) << name;
    EXPECT_EQ(s.loop, isMusic) << name;
    EXPECT_GT(s.volume, 0.0f);
    ASSERT_TRUE(s.Clip()) << name;
    // The largest sample by absolute value: above 0.5 rules out a silent or faint clip, and at
    // most 1.0 keeps it within full scale.
    float peak = 0;
    for (float v : s.clip->data()) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.5f) << name;
    EXPECT_LE(peak, 1.0f) << name;
    if (isMusic) {
      EXPECT_GT(s.clip->length(), 8.0f) << name;
    } else {
      EXPECT_LT(s.clip->length(), 4.0f) << name;
    }
  };
  for (const auto& n : music) check(n, true);
  for (const auto& n : effects) check(n, false);
}

TEST(GameSounds, TheManagerPlaysPausesAndResumesTheGamesOwnSounds) {
  engine::Engine engine;
  engine::AudioSystem audio(engine, engine::AudioOutput::Headless);
  engine.LoadSceneNow([](engine::Scene& s) { GameSounds::AddAudioManager(s); });
  engine.RunFrame(0.02);
  AudioManager& m = *AudioManager::instance;
  // One child for each record: the 5 music and 7 effect names of the first test.
  ASSERT_EQ(m.transform().childCount(), 12);
  // This points into the manager's own list, so menu->source is the source whose time the pause
  // and resume below must affect.
  const auto menu = std::find_if(m.sounds.begin(), m.sounds.end(),
                                 [](const Sound& s) { return s.name == "MainMenu"; });
  ASSERT_NE(menu, m.sounds.end());

  m.PlaySound("MainMenu");
  m.PlaySound("BtnClick");
  // 512 stereo frames, two floats each.
  std::vector<float> out(2 * 512);
  engine::AudioSystem::Mix(out.data(), 512);
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](float v) { return v != 0; }));

  // 25 frames of 0.02 s give half a second of play, on top of the 512 frames mixed by hand.
  for (int i = 0; i < 25; ++i) engine.RunFrame(0.02);
  m.Pause("MainMenu");
  const float paused = menu->source->time();
  EXPECT_GT(paused, 0.5f);
  // Another half second passes while paused, and the time must not move.
  for (int i = 0; i < 25; ++i) engine.RunFrame(0.02);
  EXPECT_FLOAT_EQ(menu->source->time(), paused);
  m.Resume("MainMenu");
  for (int i = 0; i < 10; ++i) engine.RunFrame(0.02);
  // 10 frames of 0.02 s add 0.2 s to the paused time. A sound that started over would read about
  // 0.2 instead of more than 0.7.
  EXPECT_NEAR(menu->source->time(), paused + 0.2f, 1e-3);
}

TEST(GameSounds, SynthesisIsTheSameEveryTime) {
  const auto& once = GameSounds::Clips();
  // A second synthesis run, so the samples below are compared between two runs and not with
  // themselves.
  const auto again = GameSounds::SynthesizeClips();
  ASSERT_EQ(once.size(), again.size());
  for (size_t i = 0; i < once.size(); ++i) {
    EXPECT_EQ(once[i]->name(), again[i]->name());
    EXPECT_EQ(GameSounds::FindClip(once[i]->name()), once[i]) << "found by its own name";
    EXPECT_TRUE(once[i]->data() == again[i]->data()) << once[i]->name();
  }
}

TEST(GameSounds, TheMixersParametersMuteTheirOwnGroup) {
  auto mixer = GameSounds::CreateMixer();
  auto music = mixer->FindGroup(GameSounds::kMusicGroup);
  auto effects = mixer->FindGroup(GameSounds::kEffectsGroup);
  ASSERT_TRUE(music && effects);
  // At -80 the gain must be exactly 0, not just very small; at 0 it must be 1.
  EXPECT_TRUE(mixer->SetFloat(GameSounds::kMusicVolume, -80));
  EXPECT_EQ(music->gain(), 0.0f);
  EXPECT_EQ(effects->gain(), 1.0f);
  // Effects go down before music comes back, so the two groups end in opposite states and a
  // parameter wired to the wrong group shows up.
  EXPECT_TRUE(mixer->SetFloat(GameSounds::kSfxVolume, -80));
  EXPECT_TRUE(mixer->SetFloat(GameSounds::kMusicVolume, 0));
  EXPECT_EQ(music->gain(), 1.0f);
  EXPECT_EQ(effects->gain(), 0.0f);
}

TEST(GameSounds, MalformedRecordsNameTheField) {
  auto mixer = GameSounds::CreateMixer();
  // Volume, pitch and loop are left out, so the checks that follow pin their defaults: 0.7, 1.0
  // and no looping.
  const auto ok = nlohmann::json::parse(
      R"({"sounds": [{"name": "BtnClick", "clip": "click", "group": "effects"}]})");
  const auto parsed = GameSounds::ParseSounds(ok, engine::AssetContext("sounds.json"), *mixer);
  ASSERT_EQ(parsed.size(), 1u);
  EXPECT_FLOAT_EQ(parsed[0].volume, 0.7f);
  EXPECT_FLOAT_EQ(parsed[0].pitch, 1.0f);
  EXPECT_FALSE(parsed[0].loop);
  EXPECT_EQ(parsed[0].mixer, mixer->FindGroup("Sfx"));

  struct Case {
    const char* json;
    const char* expected;  // part of the message: the field, mostly
  };
  // Each case breaks one thing. The "nope" clip sits in the second record, so its message must say
  // index 1, which shows that the index follows the record.
  for (
      const Case& c : {
          Case{R"([])", "expected object"},
          Case{R"({"sounds": {}})", "'sounds'"},
          Case{R"({"sounds": [3]})", "'sounds[0]'"},
          Case{R"({"sounds": [{"clip": "click", "group": "music"}]})", "'sounds[0].name'"},
          Case{R"({"sounds": [{"name": 1, "clip": "click", "group": "music"}]})",
               "'sounds[0].name'"},
          Case{R"({"sounds": [{"name": "A", "clip": "click", "group": "music"},
                               {"name": "B", "clip": "nope", "group": "music"}]})",
               "'sounds[1].clip'"},
          Case{R"({"sounds": [{"name": "A", "clip": "click", "group": "fx"}]})",
               "'sounds[0].group'"},
          Case{
              R"({"sounds": [{"name": "A", "clip": "click", "group": "music", "volume": "loud"}]})",
              "'sounds[0].volume'"},
          Case{R"({"sounds": [{"name": "A", "clip": "click", "group": "music", "loop": 1}]})",
               "'sounds[0].loop'"},
      }) {
    try {
      GameSounds::ParseSounds(nlohmann::json::parse(c.json), engine::AssetContext("sounds.json"),
                              *mixer);
      // Reached only if ParseSounds returns without throwing. An exception of another type is not
      // caught below and fails the test by itself.
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const engine::AssetError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find("sounds.json"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
    }
  }
}

}  // namespace
