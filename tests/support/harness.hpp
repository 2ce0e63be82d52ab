// Test harness: an engine with a virtual clock, a scene built from a lambda, exact stepping.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/clock.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"

namespace testing_support {

class Harness {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  Harness() {
    auto clock = std::make_unique<engine::VirtualClock>();
    clock_ = clock.get();
    engine_ = std::make_unique<engine::Engine>(std::move(clock));
    engine::Input::Reset();
  }
  ~Harness() {
    engine_.reset();
    engine::Input::Reset();
  }

  engine::Engine& engine() { return *engine_; }
  engine::VirtualClock& clock() { return *clock_; }

  // Builds a scene right away; its objects are awake when this returns.
  void Build(const std::function<void(engine::Scene&)>& builder) { engine_->LoadSceneNow(builder); }

  void Frame(double seconds = kFrame) { engine_->RunFrame(seconds); }
  void Frames(int n, double seconds = kFrame) {
    for (int i = 0; i < n; ++i) Frame(seconds);
  }
  // Steps whole frames until at least `seconds` of real time have passed.
  void Seconds(double seconds, double frame = kFrame) {
    const int n = static_cast<int>(seconds / frame + 0.5);
    Frames(n < 1 ? 1 : n, frame);
  }
  // Steps frames until pred holds or maxFrames passed; returns whether it held.
  bool FramesUntil(const std::function<bool()>& pred, int maxFrames = 6000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      Frame();
    }
    return pred();
  }

  void SetNow(engine::DateTime now) { clock_->SetNow(now); }

  // A tap at a pixel (origin bottom-left): down in one frame, up in the next.
  void Tap(engine::Vec2 at) {
    engine::Input::PointerDown(0, at);
    Frame();
    engine::Input::PointerUp(0, at);
    Frame();
  }
  // A drag from a to b over `frames` frames, released at b.
  void Swipe(engine::Vec2 a, engine::Vec2 b, int frames = 6) {
    engine::Input::PointerDown(0, a);
    Frame();
    for (int i = 1; i <= frames; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(frames);
      engine::Input::SetPointer(a + (b - a) * t);
      Frame();
    }
    engine::Input::PointerUp(0, b);
    Frame();
  }

 private:
  engine::VirtualClock* clock_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
