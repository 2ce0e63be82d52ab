// The tweening package: value, move, scale, punch and shake tweens with the standard eases.
//
//   Tweens::Scale(view.transform(), Vec3(0), 0.35f).SetEase(Ease::InSine).OnComplete([&] {...});
//
// Tweens run after sequences each frame, on game time unless SetUpdate(true) asks for real
// time. A tween linked to an object that gets destroyed stops quietly: no callback runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

namespace engine {

class Transform;

enum class Ease { Linear, InSine, OutSine, InQuad, OutQuad, InOutQuad, OutBack, InBack };
inline constexpr float kDefaultOvershoot = 1.70158f;

// t in 0..1; the back eases overshoot by `overshoot`.
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot);

enum class LoopType { Restart, Yoyo };

class Tween {
 public:
  virtual ~Tween() = default;

  Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot) {
    ease_ = ease;
    overshoot_ = overshoot;
    return *this;
  }
  Tween& OnUpdate(std::function<void()> f) {
    onUpdate_ = std::move(f);
    return *this;
  }
  Tween& OnComplete(std::function<void()> f) {
    onComplete_ = std::move(f);
    return *this;
  }
  // True: real time, unaffected by the time scale.
  Tween& SetUpdate(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
  }
  Tween& SetDelay(float seconds) {
    delay_ = seconds;
    return *this;
  }
  // The key Kill(target) matches; transform tweens use their transform.
  Tween& SetTarget(const void* target) {
    target_ = target;
    return *this;
  }
  // Stops quietly when this object is destroyed.
  Tween& SetLink(const Object& o) {
    link_ = o.lifeline();
    linked_ = true;
    return *this;
  }
  // -1 loops forever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart) {
    loops_ = loops;
    loopType_ = type;
    return *this;
  }

  uint64_t id() const { return id_; }
  const void* target() const { return target_; }
  float duration() const { return duration_; }
  float elapsed() const { return elapsed_; }
  bool isComplete() const { return done_; }

 protected:
  explicit Tween(float duration) : duration_(duration < 0 ? 0 : duration) {}
  // Called once when the tween starts running (after its delay): capture start values.
  virtual void Begin() {}
  // Eased progress (may overshoot 0..1 for back eases); raw is the linear progress.
  virtual void Apply(float eased, float raw) = 0;
  bool LinkDead() const { return linked_ && (!link_ || !link_->alive); }

 private:
  friend class TweenManager;
  // Returns false once finished (or dead).
  bool Advance(float scaledDelta, float unscaledDelta);
  void Complete(bool withCallbacks);

  uint64_t id_ = 0;
  float duration_;
  float elapsed_ = 0;
  float delay_ = 0;
  Ease ease_ = Ease::OutQuad;
  float overshoot_ = kDefaultOvershoot;
  bool unscaled_ = false;
  bool begun_ = false;
  bool done_ = false;
  bool killed_ = false;
  int loops_ = 1;
  int loopsDone_ = 0;
  LoopType loopType_ = LoopType::Restart;
  const void* target_ = nullptr;
  std::shared_ptr<Lifeline> link_;
  bool linked_ = false;
  std::function<void()> onUpdate_;
  std::function<void()> onComplete_;
};

class TweenManager {
 public:
  Tween& Add(std::unique_ptr<Tween> t);
  void Advance(float scaledDelta, float unscaledDelta);
  // Stops every tween on target; with complete, each jumps to its end and completes.
  int Kill(const void* target, bool complete = false);
  bool Kill(uint64_t id, bool complete = false);
  void KillAll();
  bool IsTweening(const void* target) const;
  bool IsPlaying(uint64_t id) const;
  size_t count() const { return tweens_.size(); }

 private:
  std::vector<std::unique_ptr<Tween>> tweens_;
  uint64_t nextId_ = 1;
  bool advancing_ = false;
};

namespace Tweens {
// Drives a float from getter's value at start to end through setter.
Tween& To(std::function<float()> getter, std::function<void(float)> setter, float end,
          float duration);
// From and to given; value reports each step.
Tween& Value(float from, float to, float duration, std::function<void(float)> value);

Tween& Move(Transform& t, Vec3 to, float duration);
Tween& MoveX(Transform& t, float to, float duration);
Tween& MoveY(Transform& t, float to, float duration);
Tween& MoveZ(Transform& t, float to, float duration);
Tween& MoveLocal(Transform& t, Vec3 to, float duration);
Tween& Rotate(Transform& t, Vec3 eulerTo, float duration);
Tween& RotateLocal(Transform& t, Vec3 eulerTo, float duration);
Tween& Scale(Transform& t, Vec3 to, float duration);
Tween& Scale(Transform& t, float to, float duration);

// Punches swing out toward the punch and back, decaying, ending exactly where they began.
Tween& PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f, bool snapping = false);
Tween& PunchRotation(Transform& t, Vec3 punchDegrees, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
Tween& PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10,
                  float elasticity = 1.0f);
// Random jolts within strength, vibrato jolts per second, ending at the start position.
Tween& ShakePosition(Transform& t, float duration, Vec3 strength, int vibrato = 10,
                     float randomness = 90.0f, bool snapping = false, bool fadeOut = true);

int Kill(const void* target, bool complete = false);
bool Kill(uint64_t id, bool complete = false);
bool IsTweening(const void* target);
}  // namespace Tweens

}  // namespace engine
