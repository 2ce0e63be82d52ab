// Keyframe playback: linear between keys, the last key held when a clip ends.
#include "platform/core/animator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"

namespace engine {

// Sample's forward scan and Update's use of the last key as the clip length both need this order.
// A clip with an existing name replaces it.
void Animator::AddClip(AnimationClip clip) {
  std::sort(clip.keys.begin(), clip.keys.end(),
            [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
  std::string n = clip.name;
  clips_[n] = std::move(clip);
}

void Animator::BindTrigger(const std::string& trigger, const std::string& clip) {
  triggers_[trigger] = clip;
}

// A disabled animator still records the trigger but starts nothing, and enabling it later does not
// replay it.
void Animator::SetTrigger(const std::string& trigger) {
  fired_.push_back(trigger);
  if (!enabled()) return;
  auto it = triggers_.find(trigger);
  if (it != triggers_.end()) Play(it->second);
}

void Animator::ResetTrigger(const std::string&) {}

void Animator::Play(const std::string& clip) { Play(clip, 0); }

// An unknown name leaves the current clip running. The first pose is applied here, without waiting
// for Update.
void Animator::Play(const std::string& clip, float from) {
  auto it = clips_.find(clip);
  if (it == clips_.end()) return;
  current_ = clip;
  clipTime_ = std::max(0.0f, from);
  Sample(it->second, clipTime_);
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::Update() {
  if (current_.empty()) return;
  // The lookup cannot fail: Play sets current_ only to a stored name, and clips are never erased.
  const AnimationClip& clip = clips_.at(current_);
  clipTime_ += Time::deltaTime() * speed;
  const float length = clip.keys.empty() ? 0 : clip.keys.back().time;
  if (clipTime_ >= length) {
    if (clip.loop && length > 0) {
      // Keeping the remainder preserves the overshoot: a 2 second loop reaching 2.1 continues at
      // 0.1.
      clipTime_ = std::fmod(clipTime_, length);
    } else {
      // The final pose is applied exactly before the name is cleared, which is what ends
      // isPlaying.
      Sample(clip, length);
      current_.clear();
      return;
    }
  }
  Sample(clip, clipTime_);
}

void Animator::Sample(const AnimationClip& clip, float t) {
  if (clip.keys.empty()) return;
  Transform* target = clip.path.empty() ? &transform() : transform().Find(clip.path);
  if (!target) return;
  const auto& k = clip.keys;
  size_t i = 0;
  while (i + 1 < k.size() && k[i + 1].time <= t) ++i;
  const AnimationKey& a = k[i];
  const AnimationKey& b = k[std::min(i + 1, k.size() - 1)];
  const float span = b.time - a.time;
  // With keys at 0, 1 and 3, t = 2 picks the middle key and gives 0.5. On the last key both ends
  // coincide, so the zero span yields 0.
  const float u = span > 0 ? std::clamp((t - a.time) / span, 0.0f, 1.0f) : 0.0f;
  target->SetLocalPosition(a.localPosition + (b.localPosition - a.localPosition) * u);
  // Angles blend per component, so 350 to 10 turns back through 180.
  target->SetLocalEulerAngles(a.localEuler + (b.localEuler - a.localEuler) * u);
  target->SetLocalScale(a.localScale + (b.localScale - a.localScale) * u);
}

}  // namespace engine
