// Local calendar time as 100-ns ticks since 0001-01-01, the form the saves use.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct TimeSpan {
  int64_t ticks = 0;
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static TimeSpan FromSeconds(double s) { return {std::llround(s * kTicksPerSecond)}; }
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
  constexpr DateTime() = default;
  static DateTime FromTicks(int64_t ticks) { return DateTime(ticks); }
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

  DateTime operator+(TimeSpan s) const { return DateTime(ticks_ + s.ticks); }
  DateTime operator-(TimeSpan s) const { return DateTime(ticks_ - s.ticks); }
  TimeSpan operator-(DateTime o) const { return {ticks_ - o.ticks_}; }
  auto operator<=>(const DateTime&) const = default;

 private:
  explicit constexpr DateTime(int64_t t) : ticks_(t) {}
  void Civil(int& y, int& m, int& d) const;
  int64_t ticks_ = 0;
};

}  // namespace engine
