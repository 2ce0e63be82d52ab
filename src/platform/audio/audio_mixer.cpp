// The audio mixer's groups and exposed parameters.
#include "platform/audio/audio_mixer.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

// Keeps a tree of groups with decibel volumes and reduces a group's place in it to one linear
// gain. The mixer owns its groups in a list that only grows, master first, so the raw parent and
// parameter pointers stay valid for the mixer's lifetime. Group pointers handed out share
// ownership of the mixer, which must therefore itself be held by a shared_ptr.
float DecibelsToGain(float dB) {
  if (dB <= AudioMixerGroup::kSilentDb) return 0.0f;
  return std::pow(10.0f, dB / 20.0f);
}

void AudioMixerGroup::SetVolumeDb(float dB) {
  // std::clamp would let NaN through and it would spread to the gain of each group below, so the
  // old volume stays.
  if (std::isnan(dB)) return;
  volumeDb_ = std::clamp(dB, kSilentDb, kMaxDb);
}

float AudioMixerGroup::gain() const {
  float g = 1.0f;
  // A group at -20 dB under a master at -20 dB gives 0.1 * 0.1 = 0.01; one silent group on the
  // chain makes the product zero.
  for (const AudioMixerGroup* p = this; p; p = p->parent_) g *= DecibelsToGain(p->volumeDb_);
  return g;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  groups_.push_back(std::make_unique<AudioMixerGroup>(*this, "Master", nullptr));
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  return std::make_shared<AudioMixer>(std::move(name));
}

AudioMixerGroupPtr AudioMixer::master() { return Share(groups_.front().get()); }

AudioMixerGroupPtr AudioMixer::AddGroup(std::string name, const AudioMixerGroupPtr& parent) {
  AudioMixerGroup* p = parent ? parent.get() : groups_.front().get();
  if (&p->audioMixer() != this)
    throw std::invalid_argument("mixer group '" + name + "' needs a parent in mixer '" + name_ +
                                "'");
  groups_.push_back(std::make_unique<AudioMixerGroup>(*this, std::move(name), p));
  return Share(groups_.back().get());
}

AudioMixerGroupPtr AudioMixer::FindGroup(std::string_view name) {
  for (auto& g : groups_)
    if (g->name() == name) return Share(g.get());
  return nullptr;
}

std::vector<AudioMixerGroupPtr> AudioMixer::groups() {
  std::vector<AudioMixerGroupPtr> out;
  out.reserve(groups_.size());
  for (auto& g : groups_) out.push_back(Share(g.get()));
  return out;
}

void AudioMixer::ExposeVolume(std::string parameter, const AudioMixerGroupPtr& group) {
  if (!group || &group->audioMixer() != this)
    throw std::invalid_argument("parameter '" + parameter + "' needs a group of mixer '" + name_ +
                                "'");
  // Exposing a known name again redirects it, so each name leads to one group.
  for (auto& e : exposed_)
    if (e.name == parameter) {
      e.group = group.get();
      return;
    }
  exposed_.push_back({std::move(parameter), group.get()});
}

bool AudioMixer::SetFloat(std::string_view parameter, float dB) {
  for (auto& e : exposed_)
    if (e.name == parameter) {
      // The group clamps the value: setting 50 still returns true, and GetFloat then reads 20.
      e.group->SetVolumeDb(dB);
      return true;
    }
  return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& dB) const {
  for (const auto& e : exposed_)
    if (e.name == parameter) {
      dB = e.group->volumeDb();
      return true;
    }
  return false;
}

}  // namespace engine
