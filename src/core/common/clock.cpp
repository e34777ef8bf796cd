#include "common/clock.h"

#include <ctime>

namespace lumora {

LocalTime SystemClock::now() const {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void FixedClock::advanceSeconds(int64_t seconds) {
  std::tm tm{};
  tm.tm_year = t_.year - 1900;
  tm.tm_mon = t_.month - 1;
  tm.tm_mday = t_.day;
  tm.tm_hour = t_.hour;
  tm.tm_min = t_.minute;
  tm.tm_sec = static_cast<int>(t_.second + seconds);
  tm.tm_isdst = 0;
  timegm(&tm);  // normalises the fields
  t_ = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace lumora
