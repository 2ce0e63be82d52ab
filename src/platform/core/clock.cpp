// The two clocks: one that follows the frame loop, one that reads the machine.
#include "platform/core/clock.hpp"

#include <cmath>
#include <ctime>

namespace engine {

namespace {
// Answers time queries for both clocks: the virtual one from the seconds the frame loop has added,
// the system one from the operating system. Tick counts are cut from 64 bits to signed 32, so
// 2147483648 ms reads as -2147483648.
int32_t WrapTick(int64_t ms) { return static_cast<int32_t>(static_cast<uint32_t>(ms)); }
}  // namespace

int32_t VirtualClock::TickCount() const {
  const auto ms = static_cast<int64_t>(std::floor((seconds_ - tickBaseSeconds_) * 1000.0));
  return WrapTick(static_cast<int64_t>(startTick_) + ms);
}

void VirtualClock::SetTickCount(int32_t tick) {
  startTick_ = tick;
  // Counting restarts from this moment, so TickCount returns exactly tick until the clock
  // advances.
  tickBaseSeconds_ = seconds_;
}

SystemClock::SystemClock() : start_(std::chrono::steady_clock::now()) {}

double SystemClock::Seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

int32_t SystemClock::TickCount() const {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return WrapTick(static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000);
}

DateTime SystemClock::Now() const {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // A leap second can read 60, which FromParts rejects, hence the cap.
  auto dt = DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                local.tm_hour, local.tm_min, std::min(local.tm_sec, 59));
  return dt.value_or(DateTime());
}

}  // namespace engine
