// Audio source state and its part of the software mix.
#include "platform/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

namespace engine {
namespace {

// Registers each source for its lifetime and lets it add its share to a stereo mix. Play, Stop,
// Pause and UnPause change only the state and the position, while MixInto resamples the clip and
// moves the position on. That position is a fractional count of clip frames, so rate conversion
// loses nothing between calls.
std::vector<AudioSource*>& Registry() {
  static std::vector<AudioSource*> sources;
  return sources;
}

}  // namespace

AudioSource::AudioSource() { Registry().push_back(this); }

AudioSource::~AudioSource() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<AudioSource*>& AudioSource::All() { return Registry(); }

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warningf("Cannot play a disabled audio source on '{}'", name());
    return;
  }
  position_ = 0;
  if (!clip) {
    state_ = State::Stopped;
    playing_ = nullptr;
    return;
  }
  playing_ = clip.get();
  state_ = State::Playing;
}

void AudioSource::Stop() {
  state_ = State::Stopped;
  position_ = 0;
  playing_ = nullptr;
}

void AudioSource::Pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::UnPause() {
  if (state_ == State::Paused) state_ = State::Playing;
}

float AudioSource::time() const {
  if (!clip) return 0;
  return static_cast<float>(position_ / clip->frequency());
}

void AudioSource::SetTime(float seconds) {
  if (!clip || std::isnan(seconds)) return;
  const double frames = static_cast<double>(seconds) * clip->frequency();
  // A 100-frame clip seeks no further than frame 99. The inner max keeps the upper bound at 0 for
  // an empty clip, as std::clamp needs bounds in order.
  position_ = std::clamp(frames, 0.0, std::max(0.0, clip->samples() - 1.0));
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::MixInto(float* out, int frames, int outputRate) {
  if (state_ != State::Playing || frames <= 0) return;
  // playing_ is only compared, never dereferenced, so it does not matter whether the clip it named
  // still exists.
  if (!clip || clip.get() != playing_) {
    Stop();
    return;
  }
  const AudioClip& c = *clip;
  const double length = c.samples();
  if (length <= 0) {
    Stop();
    return;
  }
  // Clip frames per output frame: a 22050 Hz clip at pitch 1 and 44100 Hz output steps by 0.5.
  // Pitch 0 leaves the source playing but standing still.
  const double step =
      std::clamp(pitch, 0.0f, kMaxPitch) * c.frequency() / static_cast<double>(outputRate);
  if (step <= 0) return;

  const double start = position_;
  if (out) {
    const float groupGain = outputAudioMixerGroup ? outputAudioMixerGroup->gain() : 1.0f;
    const float gain = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * groupGain;
    if (gain > 0) {
      const int last = c.samples() - 1;
      const bool stereo = c.channels() == 2;
      for (int i = 0; i < frames; ++i) {
        // Computed from the start each time rather than summed, so rounding errors do not build up
        // over the block.
        double p = start + i * step;
        if (p >= length) {
          if (!loop) break;
          p = std::fmod(p, length);
        }
        const int i0 = static_cast<int>(p);
        // At p = 10.25 the output is three quarters of frame 10 and one quarter of frame 11.
        const float frac = static_cast<float>(p - i0);
        // The frame after the last is the first when looping and silence otherwise.
        const int i1 = i0 < last ? i0 + 1 : (loop ? 0 : -1);
        float l = c.Sample(i0, 0);
        float r = stereo ? c.Sample(i0, 1) : l;
        const float l1 = i1 >= 0 ? c.Sample(i1, 0) : 0.0f;
        const float r1 = i1 >= 0 ? (stereo ? c.Sample(i1, 1) : l1) : 0.0f;
        l += (l1 - l) * frac;
        r += (r1 - r) * frac;
        // Added, not assigned, because the buffer already holds the sources mixed before this one.
        out[2 * i] += l * gain;
        out[2 * i + 1] += r * gain;
      }
    }
  }

  // Outside the gain test, so muted sources advance too. From frame 95 of 100, 20 output frames at
  // step 0.5 end at 105: a looping source wraps to 5, another stops.
  double end = start + frames * step;
  if (end >= length) {
    if (!loop) {
      Stop();
      return;
    }
    end = std::fmod(end, length);
  }
  position_ = end;
}

}  // namespace engine
