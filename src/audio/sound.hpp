// One named sound of the audio manager: what it plays, where it is routed and how loud,
// and the audio source the manager binds to it at run time.
#pragma once

#include <string>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/object.hpp"

struct Sound {
  std::string name;  // compared exactly, case-sensitive
  // The clip, or, while it is not made yet, the name of the game's clip it is made from when
  // the sound first plays: a tune nobody hears in a session is never synthesised.
  engine::AudioClipPtr clip;
  std::string clipName;
  engine::AudioMixerGroupPtr mixer;  // the music or the effects group
  float volume = 0.7f;               // applied at every play
  float pitch = 1.0f;                // applied at every play
  bool loop = false;                 // applied once, when the source is bound
  engine::Ref<engine::AudioSource> source;

  // The clip, made now if it was left for later.
  const engine::AudioClipPtr& Clip();
  void SetSource(engine::AudioSource& _source);
  // From the beginning, also when already playing: one source per sound, never two copies.
  void Play();
  void Stop();
};
