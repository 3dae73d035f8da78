// Local and universal calendar time and their en-US texts.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ll {

struct DateTime {
  int year{1970}, month{1}, day{1}, hour{0}, minute{0}, second{0};

  static DateTime NowLocal();
  static DateTime NowUtc();
  // Milliseconds since 1970-01-01 00:00 UTC.
  static int64_t UnixMillis();
  // The default en-US text: "12/23/2026 3:04:05 PM".
  std::string ToText() const;
  // Reads the form ToText writes (and "M/D/YYYY" without a time); nothing on failure.
  static std::optional<DateTime> Parse(std::string_view text);
  // Midnight of the same day.
  DateTime Date() const { return DateTime{year, month, day, 0, 0, 0}; }
  DateTime AddDays(int days) const;
  // Whole days from 0001-01-01 (proleptic Gregorian).
  int64_t DayNumber() const;
  static DateTime FromDayNumber(int64_t days);
  auto operator<=>(const DateTime&) const = default;
};

// Overrides "now" for tests (nothing restores the real clock).
void SetNowOverride(std::optional<DateTime> local);

}  // namespace ll
