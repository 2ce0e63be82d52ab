// The frame step of the harvest mode's timer.
#include "harvest/core/timer.hpp"

#include <algorithm>
#include <cmath>

namespace Game::Core {

Timer::Timer(TickSource ticks) : _ticks(ticks) { _lastTime = GetTime(); }

void Timer::TimeScale(float scale) { _scaleTime = std::max(0.0f, scale); }

float Timer::GetTime() const { return static_cast<float>(_ticks()) / 1000.0f; }

void Timer::Update() {
  const float now = GetTime();
  const float raw = now - _lastTime;
  _unscaledTime += raw;
  _deltaTime = raw * _scaleTime;
  _time += _deltaTime;
  const float previousSecond = std::floor(_lastTime);
  const float currentSecond = std::floor(now);
  _lastTime = now;
  _tickListener.Invoke();
  // Whole seconds of the device clock, not of game time: the scale does not hold it back and a
  // long frame still fires only once.
  if (currentSecond > previousSecond) _oneSecondTickListener.Invoke();
}

}  // namespace Game::Core
