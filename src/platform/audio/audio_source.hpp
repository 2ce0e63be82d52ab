// A component that plays one clip at a time into a mixer group: play from the start, stop,
// pause keeping the position, resume. Positions advance with real time, not game time, so a
// paused game (time scale 0) keeps its music going.
#pragma once

#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/core/component.hpp"

namespace engine {

class AudioSource : public Component {
 public:
  static constexpr float kMaxPitch = 3.0f;

  AudioClipPtr clip;
  // No group: straight to the output.
  AudioMixerGroupPtr outputAudioMixerGroup;
  float volume = 1.0f;  // 0..1, applied at mix time
  float pitch = 1.0f;   // playback rate, 0..kMaxPitch; 2 plays an octave up in half the time
  bool loop = false;
  bool mute = false;  // silent but still advancing
  bool playOnAwake = true;

  AudioSource();
  ~AudioSource() override;

  // From the beginning of the clip, also when already playing. Needs an active and enabled
  // source and a clip; a disabled source logs and stays as it is.
  void Play();
  // Back to the beginning, not playing.
  void Stop();
  // Keeps the position; only a playing source pauses.
  void Pause();
  // Continues a paused source where it was paused; a stopped source stays stopped.
  void UnPause();

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  // Position in the clip, seconds.
  float time() const;
  void SetTime(float seconds);
  // Position in the clip, sample frames.
  int timeSamples() const { return static_cast<int>(position_); }

  void OnEnable() override;
  void OnDisable() override;

  // The software mixer's step: adds `frames` output frames of this source, scaled by its
  // volume and its group's gain, to interleaved stereo `out` at `outputRate`, and advances the
  // position. With out == nullptr only the position advances, by the same arithmetic, which
  // is how the headless output keeps the positions a device would have.
  void MixInto(float* out, int frames, int outputRate);

  // Every live source, in creation order (the mixer walks it).
  static const std::vector<AudioSource*>& All();

 private:
  enum class State { Stopped, Playing, Paused };
  State state_ = State::Stopped;
  double position_ = 0;  // clip frames
  // The clip being played: assigning another clip to a playing source stops it.
  const AudioClip* playing_ = nullptr;
};

}  // namespace engine
