/*
 * Reads the machine's local time for SystemClock and moves FixedClock by whole seconds, with
 * carries left to addSeconds.
 */
#include "common/clock.h"

#include "common/dates.h"

#include <ctime>

namespace lumora {

LocalTime SystemClock::now() const {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void FixedClock::advanceSeconds(int64_t seconds) { t_ = addSeconds(t_, seconds); }

}  // namespace lumora
