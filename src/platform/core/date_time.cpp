// Calendar arithmetic on proleptic Gregorian days (no time zones: the clock gives local time).
#include "platform/core/date_time.hpp"

#include <cstdio>

#include <fmt/format.h>

namespace engine {
namespace {

// Converts between a 64-bit tick count and calendar fields. FromParts checks the fields and turns
// them into ticks through DaysFromCivil; Civil goes the other way for the date getters and
// ToString, while the time of day comes straight from the ticks. Parse checks only the shape of
// the text and leaves the ranges to FromParts.
constexpr int64_t kTicksPerDay = TimeSpan::kTicksPerSecond * 86400;

// Days from 0001-01-01 for a civil date (after H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count as the end of the previous year, which puts the leap day last and
  // lets one formula cover the month lengths.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 0001-01-01 the shifted year is 0 and doy and doe are 306, so 306 - 719468 + 719162 gives
  // day 0.
  const int64_t fromEpoch1970 = era * 146097 + static_cast<int64_t>(doe) - 719468;
  return fromEpoch1970 + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute,
                                            int second) {
  // The month is tested before the day because DaysInMonth uses it as a table index.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59)
    return std::nullopt;
  const int64_t days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  const int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
  return DateTime(secs * TimeSpan::kTicksPerSecond);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  // Exactly "yyyy/MM/dd HH:mm:ss": 19 characters, digits where digits belong.
  if (text.size() != 19) return std::nullopt;
  static constexpr std::string_view kShape = "dddd/dd/dd dd:dd:dd";
  for (size_t i = 0; i < kShape.size(); ++i) {
    const char c = text[i];
    if (kShape[i] == 'd' ? (c < '0' || c > '9') : c != kShape[i]) return std::nullopt;
  }
  auto num = [&](size_t at, size_t len) {
    int v = 0;
    for (size_t i = at; i < at + len; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  // "2026/02/30 10:00:00" passes the shape check and is turned down here.
  return FromParts(num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2), num(17, 2));
}

void DateTime::Civil(int& y, int& m, int& d) const {
  // Rebases to days since 0000-03-01, where a 400-year era starts. Day 0 becomes 306, which gives
  // yoe 0, doy 306 and mp 10, hence day 1, month 1 and, with the January carry, year 1.
  const int64_t z = DayNumber() - 719162 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

int DateTime::Year() const {
  int y, m, d;
  Civil(y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  Civil(y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  Civil(y, m, d);
  return d;
}
int DateTime::Hour() const {
  return static_cast<int>((ticks_ % kTicksPerDay) / (TimeSpan::kTicksPerSecond * 3600));
}
int DateTime::Minute() const {
  return static_cast<int>((ticks_ / (TimeSpan::kTicksPerSecond * 60)) % 60);
}
int DateTime::Second() const { return static_cast<int>((ticks_ / TimeSpan::kTicksPerSecond) % 60); }

std::string DateTime::ToString() const {
  int y, m, d;
  Civil(y, m, d);
  return fmt::format("{:04}/{:02}/{:02} {:02}:{:02}:{:02}", y, m, d, Hour(), Minute(), Second());
}

}  // namespace engine
