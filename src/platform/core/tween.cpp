// Tween playback. Each tween kind captures its start when it begins and applies eased progress.
#include "platform/core/tween.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/random.hpp"
#include "platform/core/transform.hpp"

namespace engine {

// Plays values over time: the factories in Tweens build a tween and hand it to the current
// engine's TweenManager, which advances it each pass until it is done or killed. On its first step
// after any delay a tween calls Begin to capture its start, then Apply with both eased and raw
// progress. Kills made during a pass only set flags, and the list is swept once the pass is over,
// so callbacks may add or kill tweens while it runs.
float EaseValue(Ease ease, float t, float s) {
  constexpr float kHalfPi = Mathf::PI / 2;
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return -t * (t - 2.0f);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    // Here s sets how far the curve passes 1 before settling. With s = 1.7 and t = 0.5, u is -0.5
    // and the result is 0.25 * (-1.35 + 1.7) + 1 = 1.0875; the ends are still exactly 0 and 1.
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    // Mirror of OutBack: it dips below 0 first, as t * t * ((s + 1) * t - s) is negative while t
    // is under s / (s + 1).
    case Ease::InBack:
      return t * t * ((s + 1.0f) * t - s);
  }
  return t;
}

// Returns true while the tween has more to play. The manager ignores the result and goes by done_
// and killed_ instead.
bool Tween::Advance(float scaledDelta, float unscaledDelta) {
  if (killed_ || done_) return false;
  // Checked before anything is applied, because the tween kinds hold plain pointers to transforms
  // that die with their object.
  if (LinkDead()) {
    killed_ = true;
    return false;
  }
  float dt = unscaled_ ? unscaledDelta : scaledDelta;
  if (delay_ > 0) {
    delay_ -= dt;
    if (delay_ > 0) return true;
    // Time left over from the delay is played at once: 0.1 s of delay and a 0.25 s frame start the
    // tween 0.15 s in.
    dt = -delay_;
    delay_ = 0;
  }
  if (!begun_) {
    // Begin waits until the delay has run out, so the start is the value at that moment and not at
    // creation.
    begun_ = true;
    Begin();
  }
  elapsed_ += dt;
  // Each pass plays one loop, so a long frame can finish several. With duration 1 and elapsed 2.5,
  // two loops end in full and the third is applied at 0.5.
  for (;;) {
    const bool loopEnd = elapsed_ >= duration_;
    // A duration of zero or less counts as finished at once, which also avoids dividing by zero.
    float raw = duration_ <= 0 ? 1.0f : std::min(1.0f, elapsed_ / duration_);
    // Every second Yoyo loop runs its progress from 1 down to 0, so an even number of loops ends
    // back at the start value.
    const bool backwards = loopType_ == LoopType::Yoyo && (loopsDone_ % 2 == 1);
    if (backwards) raw = 1.0f - raw;
    Apply(EaseValue(ease_, raw, overshoot_), raw);
    if (onUpdate_) onUpdate_();
    // onUpdate_ may have killed this tween or destroyed its linked object, so both are checked
    // again before going on.
    if (killed_ || LinkDead()) return false;
    if (!loopEnd) return true;
    ++loopsDone_;
    // A negative loops_ repeats without end; 0 and 1 both play once.
    if (loops_ >= 0 && loopsDone_ >= loops_) {
      // Set before the callback, so a Kill from inside onComplete_ passes over this tween and
      // can't complete it twice.
      done_ = true;
      if (onComplete_) onComplete_();
      return false;
    }
    elapsed_ -= duration_;
    if (loopType_ == LoopType::Restart) Begin();
    // With no duration elapsed_ never shrinks, so looping on here would never end; such a tween
    // plays one loop per frame.
    if (duration_ <= 0) return true;
  }
}

// With withCallbacks the tween jumps to its end value and runs its callbacks; without it, the
// tween stops where it is and reports nothing.
void Tween::Complete(bool withCallbacks) {
  if (done_ || killed_) return;
  if (withCallbacks && !LinkDead()) {
    // A tween still waiting out its delay has captured no start, and a shake has no points yet, so
    // Begin must run before Apply.
    if (!begun_) {
      begun_ = true;
      Begin();
    }
    Apply(EaseValue(ease_, 1.0f, overshoot_), 1.0f);
    done_ = true;
    if (onUpdate_) onUpdate_();
    if (onComplete_) onComplete_();
  }
  killed_ = true;
}

// Tweens live on the heap, so the returned reference survives growth of the list. It is good only
// until the tween ends and is swept out.
Tween& TweenManager::Add(std::unique_ptr<Tween> t) {
  t->id_ = nextId_++;
  tweens_.push_back(std::move(t));
  return *tweens_.back();
}

void TweenManager::Advance(float scaledDelta, float unscaledDelta) {
  advancing_ = true;
  // Tweens made during this pass start on the next frame.
  const size_t n = tweens_.size();
  // Goes by index because a callback may add tweens and make the vector reallocate, which would
  // break iterators. Nothing is erased while advancing_ is set, so the first n places stay put.
  for (size_t i = 0; i < n; ++i) {
    tweens_[i]->Advance(scaledDelta, unscaledDelta);
  }
  advancing_ = false;
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](const auto& t) { return t->done_ || t->killed_; }),
                tweens_.end());
}

// Ends all live tweens on the target and returns how many. Finished or killed ones still waiting
// for the sweep are not counted.
int TweenManager::Kill(const void* target, bool complete) {
  int count = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween* t = tweens_[i].get();
    if (t->target_ == target && !t->killed_ && !t->done_) {
      t->Complete(complete);
      ++count;
    }
  }
  // During a pass the list must keep its size and order for the loop in Advance, which sweeps the
  // killed tweens itself afterwards.
  if (!advancing_)
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const auto& t) { return t->done_ || t->killed_; }),
                  tweens_.end());
  return count;
}

// Ids are handed out once each, so the search stops at the first match. The tween stays listed
// until a later sweep, but its flags already hide it from the lookups.
bool TweenManager::Kill(uint64_t id, bool complete) {
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween* t = tweens_[i].get();
    if (t->id_ == id && !t->killed_ && !t->done_) {
      t->Complete(complete);
      return true;
    }
  }
  return false;
}

// Drops everything without end values or callbacks. In the middle of a pass it only marks the
// tweens, since the one now advancing may be the caller.
void TweenManager::KillAll() {
  for (auto& t : tweens_) t->killed_ = true;
  if (!advancing_) tweens_.clear();
}

bool TweenManager::IsTweening(const void* target) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& t) {
    return t->target_ == target && !t->killed_ && !t->done_;
  });
}

bool TweenManager::IsPlaying(uint64_t id) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const auto& t) { return t->id_ == id && !t->killed_ && !t->done_; });
}

// ---------------------------------------------------------------------------------------------
// The tween kinds

namespace {

// Drives any float through a setter. The first form asks the getter for its start when it begins;
// the second has a fixed start, so Begin leaves it alone.
class FloatTween final : public Tween {
 public:
  FloatTween(std::function<float()> get, std::function<void(float)> set, float end, float d)
      : Tween(d), get_(std::move(get)), set_(std::move(set)), end_(end) {}
  FloatTween(float from, float to, float d, std::function<void(float)> set)
      : Tween(d), set_(std::move(set)), start_(from), end_(to), fixedStart_(true) {}

 protected:
  void Begin() override {
    if (!fixedStart_ && get_) start_ = get_();
  }
  void Apply(float e, float) override {
    if (set_) set_(start_ + (end_ - start_) * e);
  }

 private:
  std::function<float()> get_;
  std::function<void(float)> set_;
  float start_ = 0;
  float end_;
  bool fixedStart_ = false;
};

enum class Channel { Position, LocalPosition, Scale, Euler, LocalEuler };

// Tweens one transform channel, some axes only, from its value at the start to a target.
class TransformTween final : public Tween {
 public:
  TransformTween(Transform& t, Channel ch, Vec3 to, glm::bvec3 axes, float d)
      : Tween(d), t_(&t), ch_(ch), to_(to), axes_(axes) {}

 protected:
  void Begin() override { from_ = Read(); }
  void Apply(float e, float) override {
    // Reads the current value each time, so axes not being tweened keep whatever else has set
    // them. This lets MoveX and MoveY run together on one transform. For a tweened axis from 2 to
    // 10, progress 0.25 gives 4.
    Vec3 v = Read();
    for (int i = 0; i < 3; ++i)
      if (axes_[i]) v[i] = from_[i] + (to_[i] - from_[i]) * e;
    Write(v);
  }

 private:
  Vec3 Read() const {
    switch (ch_) {
      case Channel::Position:
        return t_->position();
      case Channel::LocalPosition:
        return t_->localPosition();
      case Channel::Scale:
        return t_->localScale();
      case Channel::Euler:
        return t_->eulerAngles();
      case Channel::LocalEuler:
        return t_->localEulerAngles();
    }
    return {};
  }
  void Write(Vec3 v) {
    switch (ch_) {
      case Channel::Position:
        t_->SetPosition(v);
        break;
      case Channel::LocalPosition:
        t_->SetLocalPosition(v);
        break;
      case Channel::Scale:
        t_->SetLocalScale(v);
        break;
      case Channel::Euler:
        t_->SetEulerAngles(v);
        break;
      case Channel::LocalEuler:
        t_->SetLocalEulerAngles(v);
        break;
    }
  }
  Transform* t_;
  Channel ch_;
  Vec3 to_;
  glm::bvec3 axes_;
  Vec3 from_{0};
};

enum class PunchKind { Position, Rotation, Scale };

// Swings a local channel around its start and back to rest. Apply works from raw progress, so an
// ease set later does not change the motion.
class PunchTween final : public Tween {
 public:
  PunchTween(Transform& t, PunchKind k, Vec3 punch, float d, int vibrato, float elasticity,
             bool snapping)
      : Tween(d),
        t_(&t),
        kind_(k),
        punch_(punch),
        vibrato_(std::max(1, vibrato)),
        elasticity_(std::clamp(elasticity, 0.0f, 1.0f)),
        snapping_(snapping) {
    SetEase(Ease::Linear);
  }

 protected:
  void Begin() override {
    startPos_ = t_->localPosition();
    startRot_ = t_->localRotation();
    startScale_ = t_->localScale();
  }
  void Apply(float, float raw) override {
    // A decaying swing: out toward the punch first, back swings shortened by elasticity.
    float swing = std::sin(raw * static_cast<float>(vibrato_) * Mathf::PI);
    if (swing < 0) swing *= elasticity_;
    Vec3 offset = punch_ * (swing * (1.0f - raw));
    if (raw >= 1.0f) offset = Vec3(0);
    switch (kind_) {
      case PunchKind::Position: {
        Vec3 p = startPos_ + offset;
        if (snapping_) p = glm::round(p);
        t_->SetLocalPosition(p);
        break;
      }
      case PunchKind::Rotation:
        // The offset is read as Euler angles in degrees and applied in the object's starting
        // frame.
        t_->SetLocalRotation(startRot_ * Rotation::Euler(offset));
        break;
      case PunchKind::Scale:
        t_->SetLocalScale(startScale_ + offset);
        break;
    }
  }

 private:
  Transform* t_;
  PunchKind kind_;
  Vec3 punch_;
  int vibrato_;
  float elasticity_;
  bool snapping_;
  Vec3 startPos_{0};
  Quat startRot_{1, 0, 0, 0};
  Vec3 startScale_{1};
};

// Moves the local position along straight lines between random offsets that are rolled in Begin.
// Like the punch, it ignores the eased value.
class ShakeTween final : public Tween {
 public:
  ShakeTween(Transform& t, float d, Vec3 strength, int vibrato, float randomness, bool snapping,
             bool fadeOut)
      : Tween(d),
        t_(&t),
        strength_(strength),
        vibrato_(std::max(1, vibrato)),
        randomness_(std::clamp(randomness, 0.0f, 180.0f)),
        snapping_(snapping),
        fadeOut_(fadeOut) {
    SetEase(Ease::Linear);
  }

 protected:
  void Begin() override {
    start_ = t_->localPosition();
    // vibrato_ is a rate per second: 10 over 0.5 s gives a count of 5, so four jolts between two
    // zero points, or five segments. At least 2 ensures there is one jolt.
    const int count = std::max(2, static_cast<int>(static_cast<float>(vibrato_) * duration()));
    points_.assign(1, Vec3(0));
    // Each jolt turns away from the last by up to `randomness` degrees around the up axis.
    float angle = Random::Range(0.0f, 360.0f);
    for (int i = 1; i < count; ++i) {
      // With a count of 5 the jolts fade to 0.8, 0.6, 0.4 and 0.2 of full strength.
      const float fade = fadeOut_ ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
      // The half turn sends each jolt to the opposite side; with randomness 0 they go back and
      // forth along one horizontal line, while the height stays random.
      angle += 180.0f + Random::Range(-randomness_, randomness_);
      const float r = angle * Mathf::Deg2Rad;
      Vec3 dir(std::cos(r), Random::Range(-1.0f, 1.0f), std::sin(r));
      points_.push_back(dir * strength_ * fade);
    }
    points_.push_back(Vec3(0));
  }
  void Apply(float, float raw) override {
    const float f = raw * static_cast<float>(points_.size() - 1);
    // Stops at the last segment, because at progress 1 the index would otherwise be the last point
    // and i + 1 would run past the end.
    const size_t i = std::min(points_.size() - 2, static_cast<size_t>(f));
    const float u = f - static_cast<float>(i);
    Vec3 p = start_ + points_[i] + (points_[i + 1] - points_[i]) * u;
    // Lands exactly on the start, free of rounding from the interpolation.
    if (raw >= 1.0f) p = start_;
    if (snapping_) p = glm::round(p);
    t_->SetLocalPosition(p);
  }

 private:
  Transform* t_;
  Vec3 strength_;
  int vibrato_;
  float randomness_;
  bool snapping_;
  bool fadeOut_;
  Vec3 start_{0};
  std::vector<Vec3> points_;
};

TweenManager& Manager() { return Engine::Current().tweens(); }

Tween& AddOnTransform(Transform& t, std::unique_ptr<Tween> tween) {
  Tween& added = Manager().Add(std::move(tween));
  // The transform's address is the key that Kill and IsTweening search by. The link to its object
  // lets Advance stop before it uses a transform that is gone.
  added.SetTarget(&t).SetLink(t.gameObject());
  return added;
}

Tween& Channelled(Transform& t, Channel ch, Vec3 to, glm::bvec3 axes, float d) {
  return AddOnTransform(t, std::make_unique<TransformTween>(t, ch, to, axes, d));
}

}  // namespace

namespace Tweens {

// Unlike the transform tweens, this and Value set no target or link, so a caller whose setter
// touches an object should add them to the returned tween.
Tween& To(std::function<float()> getter, std::function<void(float)> setter, float end,
          float duration) {
  return Manager().Add(
      std::make_unique<FloatTween>(std::move(getter), std::move(setter), end, duration));
}

Tween& Value(float from, float to, float duration, std::function<void(float)> value) {
  return Manager().Add(std::make_unique<FloatTween>(from, to, duration, std::move(value)));
}

constexpr glm::bvec3 kAll{true, true, true};
Tween& Move(Transform& t, Vec3 to, float d) {
  return Channelled(t, Channel::Position, to, kAll, d);
}
Tween& MoveX(Transform& t, float x, float d) {
  // The zeros are placeholders: the axis mask keeps y and z from being written from them.
  return Channelled(t, Channel::Position, Vec3(x, 0, 0), {true, false, false}, d);
}
Tween& MoveY(Transform& t, float y, float d) {
  return Channelled(t, Channel::Position, Vec3(0, y, 0), {false, true, false}, d);
}
Tween& MoveZ(Transform& t, float z, float d) {
  return Channelled(t, Channel::Position, Vec3(0, 0, z), {false, false, true}, d);
}
Tween& MoveLocal(Transform& t, Vec3 to, float d) {
  return Channelled(t, Channel::LocalPosition, to, kAll, d);
}
Tween& Rotate(Transform& t, Vec3 e, float d) { return Channelled(t, Channel::Euler, e, kAll, d); }
Tween& RotateLocal(Transform& t, Vec3 e, float d) {
  return Channelled(t, Channel::LocalEuler, e, kAll, d);
}
Tween& Scale(Transform& t, Vec3 to, float d) { return Channelled(t, Channel::Scale, to, kAll, d); }
Tween& Scale(Transform& t, float to, float d) { return Scale(t, Vec3(to), d); }

Tween& PunchPosition(Transform& t, Vec3 punch, float d, int vibrato, float elasticity,
                     bool snapping) {
  return AddOnTransform(t, std::make_unique<PunchTween>(t, PunchKind::Position, punch, d, vibrato,
                                                        elasticity, snapping));
}
Tween& PunchRotation(Transform& t, Vec3 punch, float d, int vibrato, float elasticity) {
  return AddOnTransform(t, std::make_unique<PunchTween>(t, PunchKind::Rotation, punch, d, vibrato,
                                                        elasticity, false));
}
Tween& PunchScale(Transform& t, Vec3 punch, float d, int vibrato, float elasticity) {
  return AddOnTransform(
      t, std::make_unique<PunchTween>(t, PunchKind::Scale, punch, d, vibrato, elasticity, false));
}
Tween& ShakePosition(Transform& t, float d, Vec3 strength, int vibrato, float randomness,
                     bool snapping, bool fadeOut) {
  return AddOnTransform(
      t, std::make_unique<ShakeTween>(t, d, strength, vibrato, randomness, snapping, fadeOut));
}

int Kill(const void* target, bool complete) { return Manager().Kill(target, complete); }
bool Kill(uint64_t id, bool complete) { return Manager().Kill(id, complete); }
bool IsTweening(const void* target) { return Manager().IsTweening(target); }

}  // namespace Tweens
}  // namespace engine
