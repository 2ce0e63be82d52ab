// The audio mixer: a tree of groups that sources output to, each with a volume in decibels,
// and named parameters that expose a group's volume to game code ("set X to -80 dB").
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
 public:
  // At or below this level a group is silent, not merely quiet.
  static constexpr float kSilentDb = -80.0f;
  static constexpr float kMaxDb = 20.0f;

  const std::string& name() const { return name_; }
  AudioMixerGroup* parent() const { return parent_; }
  AudioMixer& audioMixer() const { return *mixer_; }

  float volumeDb() const { return volumeDb_; }
  // Clamped to [kSilentDb, kMaxDb].
  void SetVolumeDb(float dB);
  // Linear gain of this group and every group it is routed through.
  float gain() const;

  AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent)
      : mixer_(&mixer), name_(std::move(name)), parent_(parent) {}

 private:
  AudioMixer* mixer_;
  std::string name_;
  AudioMixerGroup* parent_;
  float volumeDb_ = 0.0f;
};

// Shares ownership of the mixer, so a source's group outlives nothing it points into.
using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  // A mixer with one group, "Master".
  static std::shared_ptr<AudioMixer> Create(std::string name);

  const std::string& name() const { return name_; }
  AudioMixerGroupPtr master();
  // Adds a group routed to parent (the master group when none is given). Throws
  // std::invalid_argument for a parent of another mixer.
  AudioMixerGroupPtr AddGroup(std::string name, const AudioMixerGroupPtr& parent = nullptr);
  // The first group with that name, or none.
  AudioMixerGroupPtr FindGroup(std::string_view name);
  std::vector<AudioMixerGroupPtr> groups();

  // Makes the group's volume readable and writable under the parameter name.
  void ExposeVolume(std::string parameter, const AudioMixerGroupPtr& group);
  // False when no parameter has that name.
  bool SetFloat(std::string_view parameter, float dB);
  bool GetFloat(std::string_view parameter, float& dB) const;

  explicit AudioMixer(std::string name);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

 private:
  AudioMixerGroupPtr Share(AudioMixerGroup* g) { return AudioMixerGroupPtr(shared_from_this(), g); }

  struct Exposed {
    std::string name;
    AudioMixerGroup* group;
  };
  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<Exposed> exposed_;
};

using AudioMixerPtr = std::shared_ptr<AudioMixer>;

// 10^(dB/20), and exactly 0 at or below the silent level.
float DecibelsToGain(float dB);

}  // namespace engine
