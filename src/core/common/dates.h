#pragma once
#include <cstdint>
#include <string>

#include "common/clock.h"

// Date and time texts the local tables, the server and the screens use.
namespace lumora {

std::string formatDate(const LocalTime& t);      // yyyy-MM-dd
std::string formatDateTime(const LocalTime& t);  // yyyy-MM-dd HH:mm:ss
std::string formatDateTime1(const LocalTime& t); // yyyy-MM-dd HH:mm

std::string getDate(const Clock& c);
std::string getDateTime(const Clock& c);
std::string getDateTime1(const Clock& c);
int getYear(const Clock& c);
std::string getMonth(const Clock& c);

std::string setBulanString(int month);
// Indonesian month name for exactly "1".."12", else "".
std::string setMonth(const std::string& month);
std::string setMonth(int month);
std::string setMonthToNumber(const std::string& name);

// Stored date (several accepted forms) to "dd/MM/yyyy"; "" when nothing parses.
std::string UbahDateTime1(const std::string& text);
// Stored "yyyy-MM-dd HH:mm[...]" to "dd/MM/yyyy HH:mm"; "" when it does not parse.
std::string UbahDateTime3(const std::string& text);

// Parses a "yyyy-MM-dd HH:mm" prefix (seconds or more may follow).
bool parseDateTimeMinutes(const std::string& text, LocalTime& out);
// Moves a local time by whole calendar units, carrying as a calendar does (31 Jan + 1 day = 1 Feb).
LocalTime addCalendar(const LocalTime& t, int years, int months, int days, int hours, int minutes, int64_t seconds);
inline LocalTime addHours(const LocalTime& t, int hours) { return addCalendar(t, 0, 0, 0, hours, 0, 0); }
inline LocalTime addSeconds(const LocalTime& t, int64_t seconds) { return addCalendar(t, 0, 0, 0, 0, 0, seconds); }

}  // namespace lumora
