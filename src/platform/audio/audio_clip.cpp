// Sound data held in memory.
#include "platform/audio/audio_clip.hpp"

#include <limits>
#include <stdexcept>

namespace engine {

// Checks the samples once, at construction, and fixes the frame count that the length and sample
// lookups rely on. Create runs the same constructor and hands the result out as a shared pointer
// to const, so bad data throws before anyone holds a clip.
AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples, int frequency)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      data_(std::move(samples)) {
  // Has to come first, since the checks below divide by the channel count.
  if (channels_ != 1 && channels_ != 2)
    throw std::invalid_argument("audio clip '" + name_ + "' must have one or two channels");
  if (frequency_ <= 0)
    throw std::invalid_argument("audio clip '" + name_ + "' needs a positive frequency");
  if (data_.size() % static_cast<size_t>(channels_) != 0)
    throw std::invalid_argument("audio clip '" + name_ + "' has a partial sample frame");
  if (data_.size() / static_cast<size_t>(channels_) >
      static_cast<size_t>(std::numeric_limits<int>::max()))
    throw std::invalid_argument("audio clip '" + name_ + "' is too long");
  // The cast to int cannot overflow after the check above; 88200 stereo samples give 44100 frames.
  frames_ = static_cast<int>(data_.size() / static_cast<size_t>(channels_));
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, int channels,
                                                   std::vector<float> samples, int frequency) {
  return std::make_shared<const AudioClip>(std::move(name), channels, std::move(samples),
                                           frequency);
}

}  // namespace engine
