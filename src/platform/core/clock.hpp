// Where real time comes from. The frame loop advances the clock; tests replace it.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/core/date_time.hpp"

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Called by the frame loop with the frame's real duration.
  virtual void Advance(double realSeconds) = 0;
  // Real seconds since the clock started.
  virtual double Seconds() const = 0;
  // The device's millisecond tick counter: signed 32 bits, wraps like the real one.
  virtual int32_t TickCount() const = 0;
  virtual DateTime Now() const = 0;
};

// Follows the frame loop only, so a headless run with a fixed frame step is reproducible.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(DateTime start = *DateTime::FromParts(2026, 1, 1, 12, 0, 0),
                        int32_t startTick = 1'000'000)
      : now_(start), startTick_(startTick) {}
  void Advance(double realSeconds) override { seconds_ += realSeconds; }
  double Seconds() const override { return seconds_; }
  int32_t TickCount() const override;
  DateTime Now() const override { return now_ + TimeSpan::FromSeconds(seconds_ - nowSetAt_); }
  void SetNow(DateTime now) {
    now_ = now;
    nowSetAt_ = seconds_;
  }
  void SetTickCount(int32_t tick);

 private:
  DateTime now_;
  double nowSetAt_ = 0;
  int32_t startTick_;
  double tickBaseSeconds_ = 0;
  double seconds_ = 0;
};

// The machine's own clocks, for the window and offscreen builds.
class SystemClock final : public Clock {
 public:
  SystemClock();
  void Advance(double) override {}
  double Seconds() const override;
  int32_t TickCount() const override;
  DateTime Now() const override;

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace engine
