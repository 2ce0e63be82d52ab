// A tween set up on an object in the scene rather than in code: it moves, turns or scales its
// own transform away from where it stood when it woke, looping as asked, and can be played and
// paused from game code (an implement's turning rollers, a spreader's disc). Runs on game time.
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/tween.hpp"

namespace engine {

class TweenAnimation : public Component {
 public:
  enum class Kind { LocalMove, LocalRotate, Scale };

  Kind kind = Kind::LocalRotate;
  // Added to the start pose at the end of one run (position, Euler degrees or scale).
  Vec3 delta{0, 360, 0};
  float duration = 1;
  // -1 loops for ever.
  int loops = -1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Linear;
  bool autoPlay = false;

  // Goes on from where it stands; playing a playing tween changes nothing.
  void Play() { playing_ = !finished(); }
  // Keeps its place, to go on from there.
  void Pause() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  bool finished() const { return loops >= 0 && run_ >= loops; }
  // Time into the current run, seconds.
  float elapsed() const { return elapsed_; }

  void Awake() override;
  void Update() override;

 private:
  void Apply(float t);
  Vec3 startPosition_{0};
  Vec3 startEuler_{0};
  Vec3 startScale_{1};
  float elapsed_ = 0;
  int run_ = 0;
  bool playing_ = false;
};

}  // namespace engine
