// The game's sounds: the clips it synthesises at start-up, the mixer its sounds play through
// (music and effects groups, each with its exposed volume), the sound records of
// assets/sounds.json bound to both, and the audio manager that plays them.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "audio/audio_manager.hpp"
#include "audio/sound.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/core/engine.hpp"
#include "platform/resources/resources.hpp"

namespace GameSounds {

inline constexpr std::string_view kMusicGroup = "Music";
inline constexpr std::string_view kEffectsGroup = "Sfx";
inline constexpr std::string_view kMusicVolume = "MusicVolume";
inline constexpr std::string_view kSfxVolume = "SfxVolume";

// Makes every clip anew (tests compare two runs).
std::vector<engine::AudioClipPtr> SynthesizeClips();
// Every clip of the process (all made now, if they were not yet).
const std::vector<engine::AudioClipPtr>& Clips();
// Whether a clip of that name exists, without making it.
bool HasClip(std::string_view clipName);
// The clip of that name, made once for the process on first use; null for an unknown name.
engine::AudioClipPtr FindClip(std::string_view clipName);
// Makes the named clips on a thread of their own while start-up goes on (the first screen's
// music takes as long to compose as the GL driver takes to start); FindClip waits for a clip
// still being made. The destructor waits for the thread.
class ClipsAhead {
 public:
  explicit ClipsAhead(std::vector<std::string> names);
  ~ClipsAhead();
  ClipsAhead(const ClipsAhead&) = delete;
  ClipsAhead& operator=(const ClipsAhead&) = delete;

 private:
  std::thread worker_;
};

// A fresh mixer: Master, with Music and Sfx routed to it, exposing "MusicVolume" and
// "SfxVolume".
engine::AudioMixerPtr CreateMixer();
// The game's mixer for the process: the audio manager's records and the settings use it.
const engine::AudioMixerPtr& Mixer();

// Sound records from a parsed sounds asset: {"sounds": [{"name", "clip", "volume", "pitch",
// "loop", "group": "music" | "effects"}, ...]}. volume, pitch and loop may be left out.
// Throws engine::AssetError naming the file and the field for anything malformed, an unknown
// clip or a group other than music or effects.
std::vector<Sound> ParseSounds(const nlohmann::json& asset, const engine::AssetContext& ctx,
                               engine::AudioMixer& mixer);
// The records of assets/sounds.json, routed through Mixer().
std::vector<Sound> LoadSounds();

// The object "AudioManager" with its manager holding LoadSounds(), for the first scene.
AudioManager& AddAudioManager(engine::Scene& scene);

}  // namespace GameSounds
