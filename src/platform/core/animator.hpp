// A small animator: named clips of transform keyframes, started by named triggers.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace engine {

struct AnimationKey {
  float time = 0;
  Vec3 localPosition{0};
  Vec3 localEuler{0};
  Vec3 localScale{1};
};

struct AnimationClip {
  std::string name;
  std::vector<AnimationKey> keys;  // sorted by time; the clip lasts until the last key
  bool loop = false;
  // Which transform the clip moves: a path below the animator's object ("" = itself).
  std::string path;
};

class Animator : public Behaviour {
 public:
  void AddClip(AnimationClip clip);
  // A trigger plays the clip bound to it; an unbound trigger is only recorded.
  void BindTrigger(const std::string& trigger, const std::string& clip);
  void SetTrigger(const std::string& trigger);
  void ResetTrigger(const std::string& trigger);
  void Play(const std::string& clip);
  // Plays a clip from a point of its time (a copy taking over where another one was).
  void Play(const std::string& clip, float from);
  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  bool GetBool(const std::string& name) const;

  const std::string& currentClip() const { return current_; }
  float clipTime() const { return clipTime_; }
  bool isPlaying() const { return !current_.empty(); }
  // Every trigger set so far, in order, for tests and for game code that polls.
  const std::vector<std::string>& firedTriggers() const { return fired_; }
  float speed = 1.0f;

  void Update() override;

 private:
  void Sample(const AnimationClip& clip, float t);
  std::map<std::string, AnimationClip> clips_;
  std::map<std::string, std::string> triggers_;
  std::map<std::string, bool> bools_;
  std::vector<std::string> fired_;
  std::string current_;
  float clipTime_ = 0;
};

}  // namespace engine
