// The harvest mode's one beat. The scene's entry component forwards the engine's frame,
// after-frame and physics-step calls here, and everything that needs a beat subscribes to one
// of the four events instead of hooking into the frame loop itself.
#pragma once

#include <cstdint>

#include "harvest/core/delegate.hpp"
#include "harvest/core/one_listener.hpp"
#include "platform/core/time.hpp"

namespace Game::Core {

class Timer {
 public:
  // Where the device's millisecond tick counter is read; it must never run backwards between
  // frames. Tests bind a virtual clock here.
  using TickSource = Delegate<int32_t()>;

  Timer() : Timer(TickSource::Of<&engine::Time::TickCount>()) {}
  explicit Timer(TickSource ticks);
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  Event<> TICK() { return Event<>(_tickListener); }
  Event<> POST_TICK() { return Event<>(_postTickListener); }
  Event<> FIXED_TICK() { return Event<>(_fixedTickListener); }
  Event<> ONE_SECOND_TICK() { return Event<>(_oneSecondTickListener); }

  float Time() const { return _time; }
  float DeltaTime() const { return _deltaTime; }
  float UnscaladeTime() const { return _unscaledTime; }
  float TimeScale() const { return _scaleTime; }
  void TimeScale(float scale);

  void Update();
  void LateUpdate() { _postTickListener.Invoke(); }
  void FixedUpdate() { _fixedTickListener.Invoke(); }

 private:
  // Seconds in single precision, converted the way the whole mode expects its clock.
  float GetTime() const;

  OneListener<> _tickListener;
  OneListener<> _postTickListener;
  OneListener<> _fixedTickListener;
  OneListener<> _oneSecondTickListener;
  float _unscaledTime = 0;
  float _lastTime = 0;
  float _deltaTime = 0;
  float _scaleTime = 1;
  float _time = 0;
  TickSource _ticks;
};

}  // namespace Game::Core
