// Sound data held in memory: float samples, mono or stereo, played by audio sources.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int kDefaultFrequency = 44100;

  // samples are interleaved when there are two channels. Throws std::invalid_argument on a
  // channel count other than 1 or 2, a non-positive frequency or a ragged sample count.
  static std::shared_ptr<const AudioClip> Create(std::string name, int channels,
                                                 std::vector<float> samples,
                                                 int frequency = kDefaultFrequency);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames per channel.
  int samples() const { return frames_; }
  // Seconds.
  float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
  const std::vector<float>& data() const { return data_; }
  float Sample(int frame, int channel) const {
    return data_[static_cast<size_t>(frame * channels_ + (channels_ == 2 ? channel : 0))];
  }

  AudioClip(std::string name, int channels, std::vector<float> samples, int frequency);

 private:
  std::string name_;
  int channels_;
  int frequency_;
  int frames_;
  std::vector<float> data_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
