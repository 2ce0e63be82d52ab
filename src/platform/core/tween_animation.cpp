/*
 * Plays a looping offset on the object's own transform. Awake records the start pose that Apply
 * later builds on, so it must run before any Update. Each Update turns frame time into finished
 * runs plus a remainder, and Apply eases that into a pose. Offsets are added to the recorded pose,
 * never the current one, so loops do not drift.
 */
#include "platform/core/tween_animation.hpp"

#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"

namespace engine {

void TweenAnimation::Awake() {
  startPosition_ = transform().localPosition();
  startEuler_ = transform().localEulerAngles();
  startScale_ = transform().localScale();
  if (autoPlay) Play();
}

void TweenAnimation::Update() {
  if (!playing_) return;
  if (duration <= 0) {
    Apply(1);
    run_ = loops < 0 ? 0 : loops;
    playing_ = loops < 0;
    return;
  }
  elapsed_ += Time::deltaTime();
  // One long frame may finish several runs: 1.3 s at duration 0.5 counts two and leaves 0.3, so t
  // is 0.6.
  while (elapsed_ >= duration && !finished()) {
    elapsed_ -= duration;
    ++run_;
    if (loops < 0) run_ %= 2;  // only whether the run is even matters for a yoyo
  }
  if (finished()) {
    playing_ = false;
    const bool backwards = loopType == LoopType::Yoyo && run_ % 2 == 0;
    Apply(backwards ? 0.0f : 1.0f);
    return;
  }
  float t = elapsed_ / duration;
  if (loopType == LoopType::Yoyo && run_ % 2 == 1) t = 1 - t;
  Apply(t);
}

void TweenAnimation::Apply(float t) {
  const float e = EaseValue(ease, t);
  switch (kind) {
    case Kind::LocalMove:
      transform().SetLocalPosition(startPosition_ + delta * e);
      break;
    case Kind::LocalRotate:
      transform().SetLocalEulerAngles(startEuler_ + delta * e);
      break;
    case Kind::Scale:
      transform().SetLocalScale(startScale_ + delta * e);
      break;
  }
}

}  // namespace engine
