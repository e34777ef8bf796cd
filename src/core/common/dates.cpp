/*
 * Formats clock times as text, parses date text and does calendar arithmetic. Parsing runs on a
 * Cursor that moves along the text; ymd and hms chain its steps with &&, so the first mismatch
 * ends a pattern. A pattern has to match only the start of the text, and failure is told by false
 * or an empty string, not by an exception.
 */
#include "common/dates.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <ctime>

namespace lumora {
namespace {

const std::array<const char*, 12> kMonths = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                             "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};

// A small cursor parser: each pattern is a sequence of numbers and literal separators.
struct Cursor {
  // A reference, so the text must outlive the cursor.
  const std::string& s;
  size_t i = 0;
  // Reads digits up to maxDigits and sets out only when at least minDigits were found: with limits
  // 1 and 2, "123" gives 12 and leaves the 3. The position stays moved after a failure, so another
  // pattern needs a fresh Cursor.
  bool number(int& out, size_t minDigits, size_t maxDigits) {
    size_t start = i;
    int v = 0;
    while (i < s.size() && i - start < maxDigits && std::isdigit(static_cast<unsigned char>(s[i]))) {
      v = v * 10 + (s[i] - '0');
      ++i;
    }
    if (i - start < minDigits) return false;
    out = v;
    return true;
  }
  bool lit(char c) {
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
};

bool validDay(int y, int m, int d) {
  if (m < 1 || m > 12 || d < 1) return false;
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int max = days[m - 1];
  // Gregorian leap rule: 2000 and 2024 have a 29 February, 1900 does not.
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) max = 29;
  return d <= max;
}

bool validTime(int h, int mi, int se) { return h >= 0 && h <= 23 && mi >= 0 && mi <= 59 && se >= 0 && se <= 59; }

// The day is checked last, once year and month are known; the outputs may already be changed when
// this returns false.
bool ymd(Cursor& c, char sep, int& y, int& m, int& d) {
  return c.number(y, 4, 4) && c.lit(sep) && c.number(m, 1, 2) && c.lit(sep) && c.number(d, 1, 2) && validDay(y, m, d);
}

bool hms(Cursor& c, int& h, int& mi, int& se) {
  return c.number(h, 1, 2) && c.lit(':') && c.number(mi, 1, 2) && c.lit(':') && c.number(se, 1, 2) &&
         validTime(h, mi, se);
}

}  // namespace

std::string formatDate(const LocalTime& t) { return fmt::format("{:04}-{:02}-{:02}", t.year, t.month, t.day); }
std::string formatDateTime(const LocalTime& t) {
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}
std::string formatDateTime1(const LocalTime& t) {
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute);
}

std::string getDate(const Clock& c) { return formatDate(c.now()); }
std::string getDateTime(const Clock& c) { return formatDateTime(c.now()); }
std::string getDateTime1(const Clock& c) { return formatDateTime1(c.now()); }
int getYear(const Clock& c) { return c.now().year; }
std::string getMonth(const Clock& c) { return fmt::format("{:02}", c.now().month); }

std::string setBulanString(int month) { return month < 10 ? "0" + std::to_string(month) : std::to_string(month); }

// Months are matched without a leading zero, the form setMonthToNumber returns: "3" gives Maret,
// "03" an empty string.
std::string setMonth(const std::string& month) {
  for (int i = 1; i <= 12; ++i)
    if (month == std::to_string(i)) return kMonths[i - 1];
  return "";
}
std::string setMonth(int month) { return setMonth(std::to_string(month)); }

std::string setMonthToNumber(const std::string& name) {
  for (int i = 0; i < 12; ++i)
    if (name == kMonths[i]) return std::to_string(i + 1);
  return "";
}

// Tries the patterns in turn, and the first match wins. Forms with a time stand before the plain
// date, but "2024-03-07 09:05", which lacks seconds, still matches yyyy-MM-dd and gives
// 07/03/2024. The variables are shared, yet a matching pattern has overwritten d, m and y before
// out() reads them.
std::string UbahDateTime1(const std::string& text) {
  int y = 0, m = 0, d = 0, h = 0, mi = 0, se = 0;
  auto out = [&] { return fmt::format("{:02}/{:02}/{:04}", d, m, y); };
  {  // dd/MM/yyyy hh:mm:ss
    Cursor c{text};
    if (c.number(d, 1, 2) && c.lit('/') && c.number(m, 1, 2) && c.lit('/') && c.number(y, 4, 4) && c.lit(' ') &&
        hms(c, h, mi, se) && validDay(y, m, d))
      return out();
  }
  {  // yyyy-MM-ddThh:mm:ss
    Cursor c{text};
    if (ymd(c, '-', y, m, d) && c.lit('T') && hms(c, h, mi, se)) return out();
  }
  {  // yyyy-MM-dd hh:mm:ss
    Cursor c{text};
    if (ymd(c, '-', y, m, d) && c.lit(' ') && hms(c, h, mi, se)) return out();
  }
  {  // yyyy-MM-dd
    Cursor c{text};
    if (ymd(c, '-', y, m, d)) return out();
  }
  {  // yyyy/MM/dd
    Cursor c{text};
    if (ymd(c, '/', y, m, d)) return out();
  }
  return "";
}

// Leaves out untouched on failure. Anything after the minutes is ignored and the second becomes 0,
// so "2024-03-07 09:05:03" gives 09:05:00.
bool parseDateTimeMinutes(const std::string& text, LocalTime& out) {
  Cursor c{text};
  int y = 0, m = 0, d = 0, h = 0, mi = 0;
  if (!(ymd(c, '-', y, m, d) && c.lit(' ') && c.number(h, 1, 2) && c.lit(':') && c.number(mi, 1, 2) &&
        validTime(h, mi, 0)))
    return false;
  out = {y, m, d, h, mi, 0};
  return true;
}

std::string UbahDateTime3(const std::string& text) {
  LocalTime t;
  if (!parseDateTimeMinutes(text, t)) return "";
  // Parsed fields are in range (a four-digit year), so the digits go straight in: ledgers show
  // this for every line.
  auto d = [](int v) { return static_cast<char>('0' + v); };
  const char out[16] = {d(t.day / 10),  d(t.day % 10),   '/', d(t.month / 10), d(t.month % 10), '/',
                        d(t.year / 1000), d(t.year / 100 % 10), d(t.year / 10 % 10), d(t.year % 10), ' ',
                        d(t.hour / 10), d(t.hour % 10), ':', d(t.minute / 10), d(t.minute % 10)};
  // The array has no terminating zero, so its length of 16 must be passed along.
  return std::string(out, sizeof out);
}

// Adds the offsets field by field and lets timegm carry the excess, so negative offsets work too.
// One month after 31 January 2024 is first 31 February, which becomes 2 March. timegm counts in
// UTC, so no daylight saving change can shift the hour.
LocalTime addCalendar(const LocalTime& t, int years, int months, int days, int hours, int minutes,
                      int64_t seconds) {
  std::tm tm{};
  tm.tm_year = t.year - 1900 + years;
  tm.tm_mon = t.month - 1 + months;
  tm.tm_mday = t.day + days;
  tm.tm_hour = t.hour + hours;
  tm.tm_min = t.minute + minutes;
  tm.tm_sec = static_cast<int>(t.second + seconds);
  tm.tm_isdst = 0;
  timegm(&tm);  // normalises every field
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace lumora
