// Local calendar time as 100-ns ticks since 0001-01-01, the form the saves use.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Spans and dates saturate instead of overflowing: a stored value near the 64-bit edge (or a
// span of 1e300 seconds) gives the calendar's last day, never wrapped garbage.
struct TimeSpan {
  int64_t ticks = 0;
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static TimeSpan FromSeconds(double s) {
    const double t = s * static_cast<double>(kTicksPerSecond);
    // 2^63 is exact in a double; a NaN is no span at all.
    constexpr double kLimit = 9223372036854775808.0;
    if (!(t == t)) return {0};
    if (t >= kLimit) return {INT64_MAX};
    if (t <= -kLimit) return {INT64_MIN};
    return {std::llround(t)};
  }
  static TimeSpan FromMinutes(double m) { return FromSeconds(m * 60.0); }
  static TimeSpan FromHours(double h) { return FromSeconds(h * 3600.0); }
  static TimeSpan FromDays(double d) { return FromSeconds(d * 86400.0); }
  double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
  double TotalMinutes() const { return TotalSeconds() / 60.0; }
  double TotalHours() const { return TotalSeconds() / 3600.0; }
  double TotalDays() const { return TotalSeconds() / 86400.0; }
  auto operator<=>(const TimeSpan&) const = default;
};

class DateTime {
 public:
  // 0001-01-01 00:00:00 and the last tick of 9999-12-31: dates stay between them.
  static constexpr int64_t kMinTicks = 0;
  static constexpr int64_t kMaxTicks = 3155378975999999999;

  constexpr DateTime() = default;
  // Ticks outside the calendar are held to its first or last tick.
  static DateTime FromTicks(int64_t ticks) { return DateTime(Clamp(ticks)); }
  // Returns nullopt for fields outside the calendar (month 13, 31 February, hour 24...).
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0,
                                           int minute = 0, int second = 0);
  // Parses "yyyy/MM/dd HH:mm:ss" exactly; anything else gives nullopt.
  static std::optional<DateTime> Parse(std::string_view text);

  int64_t Ticks() const { return ticks_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  // Days since 0001-01-01, which makes "a new day" comparisons simple.
  int64_t DayNumber() const { return ticks_ / (TimeSpan::kTicksPerSecond * 86400); }
  DateTime Date() const { return DateTime(DayNumber() * TimeSpan::kTicksPerSecond * 86400); }

  // "yyyy/MM/dd HH:mm:ss".
  std::string ToString() const;

  DateTime operator+(TimeSpan s) const {
    int64_t t = 0;
    if (__builtin_add_overflow(ticks_, s.ticks, &t)) t = s.ticks > 0 ? kMaxTicks : kMinTicks;
    return DateTime(Clamp(t));
  }
  DateTime operator-(TimeSpan s) const {
    int64_t t = 0;
    if (__builtin_sub_overflow(ticks_, s.ticks, &t)) t = s.ticks > 0 ? kMinTicks : kMaxTicks;
    return DateTime(Clamp(t));
  }
  // Both within the calendar, so the difference always fits.
  TimeSpan operator-(DateTime o) const { return {ticks_ - o.ticks_}; }
  auto operator<=>(const DateTime&) const = default;

 private:
  explicit constexpr DateTime(int64_t t) : ticks_(t) {}
  static constexpr int64_t Clamp(int64_t t) {
    return t < kMinTicks ? kMinTicks : (t > kMaxTicks ? kMaxTicks : t);
  }
  void Civil(int& y, int& m, int& d) const;
  int64_t ticks_ = 0;
};

}  // namespace engine
