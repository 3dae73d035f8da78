/*
 * Converts calendar dates to day counts and back, so that AddDays is plain addition and Parse can
 * detect impossible dates by a round trip. NowLocal honours the override; NowUtc and UnixMillis
 * read the system clock regardless.
 */
#include "platform/core/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/core/Format.h"
#include "platform/core/Reset.h"

namespace ll {
namespace {
std::optional<DateTime> g_override;

// std::tm counts years from 1900 and months from 0, so 126 and 11 become 2026 and 12.
DateTime FromTm(const std::tm& t) {
  return DateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}
// Days from civil, after H. Hinnant's algorithm, shifted to 0001-01-01.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count as the end of the previous year, which puts the leap day last and
  // keeps the month formula regular.
  y -= m <= 2;
  // Rounds down for negative years too: -1 gives era -1, where plain division would give 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of a year that starts on March 1: April 1 gives (153 * 1 + 2) / 5 + 0 = 31.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days. The shift makes 1970-01-01 day 0; DayNumber moves the origin to
  // 0001-01-01.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
}  // namespace

void SetNowOverride(std::optional<DateTime> local) {
  // A static initializer runs once, so repeated calls register a single reset.
  static const bool resettable = (RegisterReset([] { g_override.reset(); }), true);
  (void)resettable;
  g_override = local;
}

DateTime DateTime::NowLocal() {
  if (g_override) return *g_override;
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return FromTm(tm);
}

DateTime DateTime::NowUtc() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return FromTm(tm);
}

int64_t DateTime::UnixMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string DateTime::ToText() const {
  // Hours 0 and 12 both show as 12, and 15 shows as 3.
  int h12 = hour % 12;
  if (h12 == 0) h12 = 12;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", month, day, year, h12, minute, second,
                hour < 12 ? "AM" : "PM");
  return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  text = Trim(text);
  // Split keeps empty pieces, so a double space after the date leaves an empty time, which is
  // refused. Without an AM or PM piece the hour is read as 0 to 23.
  auto parts = Split(text, ' ');
  if (parts.empty()) return std::nullopt;
  auto date = Split(parts[0], '/');
  if (date.size() != 3) return std::nullopt;
  auto mo = ParseInt(date[0]), d = ParseInt(date[1]), y = ParseInt(date[2]);
  if (!mo || !d || !y || *mo < 1 || *mo > 12 || *d < 1 || *d > 31 || *y < 1 || *y > 9999) return std::nullopt;
  DateTime r{*y, *mo, *d, 0, 0, 0};
  if (parts.size() >= 2) {
    auto tm = Split(parts[1], ':');
    if (tm.size() < 2 || tm.size() > 3) return std::nullopt;
    auto h = ParseInt(tm[0]), mi = ParseInt(tm[1]);
    auto s = tm.size() == 3 ? ParseInt(tm[2]) : std::optional<int32_t>(0);
    if (!h || !mi || !s || *h < 0 || *h > 23 || *mi < 0 || *mi > 59 || *s < 0 || *s > 59) return std::nullopt;
    int hh = *h;
    if (parts.size() >= 3) {
      if (*h < 1 || *h > 12) return std::nullopt;
      // The remainder handles twelve: 12 PM gives 12, 12 AM gives 0, 3 PM gives 15.
      if (EqualsIgnoreCase(parts[2], "PM"))
        hh = (*h % 12) + 12;
      else if (EqualsIgnoreCase(parts[2], "AM"))
        hh = *h % 12;
      else
        return std::nullopt;
    }
    r.hour = hh;
    r.minute = *mi;
    r.second = *s;
  }
  // Reject impossible days such as 2/30.
  if (FromDayNumber(r.DayNumber()).day != r.day) return std::nullopt;
  return r;
}

int64_t DateTime::DayNumber() const {
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - DaysFromCivil(1, 1, 1);
}

// The inverse of DayNumber. Since a day past the month's end counts on into the next month,
// 2/30/2023 comes back as 3/2, and the changed day makes Parse refuse it.
DateTime DateTime::FromDayNumber(int64_t days) {
  int64_t z = days + DaysFromCivil(1, 1, 1) + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing: the era's last day, 146096, becomes 145999 and gives
  // year 399, where 146096 / 365 would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  // Month 0 here is March, so 10 and 11 are January and February, which belong to the next
  // calendar year; the return adds that year.
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return DateTime{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d), 0, 0, 0};
}

DateTime DateTime::AddDays(int days) const {
  DateTime r = FromDayNumber(DayNumber() + days);
  r.hour = hour;
  r.minute = minute;
  r.second = second;
  return r;
}

}  // namespace ll
