// Holds the frame budget by drawing the scene smaller when frames run late, and larger again
// once they have kept time for a while. Fed the time between presented frames by the window
// backend only: offscreen and headless runs never change their scale, so their pictures stay
// the same from run to run.
#pragma once

#include <algorithm>

namespace engine {

class DynamicResolution {
 public:
  // Share of the quality level's scale drawn now (1 = the level's own size).
  float factor() const { return factor_; }

  // One presented frame of `seconds` against a budget of `budget` seconds a frame.
  void AddFrame(double seconds, double budget) {
    if (budget <= 0 || seconds <= 0) return;
    // A hitch (a level loading, the window dragged) says nothing about drawing.
    if (seconds > budget * 6) return;
    smoothed_ = smoothed_ <= 0 ? seconds : smoothed_ + (seconds - smoothed_) * 0.1;
    ++sinceChange_;
    if (ceilingFrames_ > 0 && --ceilingFrames_ == 0) ceiling_ = 1.0f;
    if (sinceChange_ < kSettle) return;
    if (smoothed_ > budget * 1.2 && factor_ > kMin) {
      // A size that was just given up and then missed again becomes the ceiling for a while,
      // so the scale does not swing back and forth every few seconds.
      if (sinceRaise_ < kSettle * 3) {
        ceiling_ = factor_ - kStep;
        ceilingFrames_ = kCeilingFrames;
      }
      Set(factor_ - kStep);
      sinceRaise_ = kSettle * 100;
    } else if (smoothed_ < budget * 1.05) {
      if (++onTime_ >= kRaiseAfter && factor_ < std::min(1.0f, ceiling_)) {
        Set(factor_ + kStep);
        sinceRaise_ = 0;
      }
    } else {
      onTime_ = 0;
    }
    ++sinceRaise_;
  }

  void Reset() { *this = DynamicResolution(); }

  static constexpr float kMin = 0.6f;
  static constexpr float kStep = 0.1f;
  static constexpr int kSettle = 20;        // frames after a change before the next one
  static constexpr int kRaiseAfter = 180;   // frames on time before drawing larger again
  static constexpr int kCeilingFrames = 1800;

 private:
  void Set(float f) {
    factor_ = std::clamp(f, kMin, 1.0f);
    sinceChange_ = 0;
    onTime_ = 0;
  }

  float factor_ = 1.0f;
  float ceiling_ = 1.0f;
  double smoothed_ = 0;
  int sinceChange_ = 0;
  int onTime_ = 0;
  int sinceRaise_ = 1 << 20;
  int ceilingFrames_ = 0;
};

}  // namespace engine
