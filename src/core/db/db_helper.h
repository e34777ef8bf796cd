#pragma once
// The text helpers every area reads and writes local rows through. Names, joins and SQL words
// written by the program are composed into the statement; every value is a bound "?".
#include <set>
#include <string>

#include "db/database.h"

namespace lumora::db {

// "select " + columns + " from " + table + " " + condition + " " + tail; condition includes "where".
SqliteJson selectSqlite(Database& db, const std::string& table, const std::string& columns,
                        const std::string& condition = "", const std::string& tail = "",
                        const SqlValues& values = {});
// "INSERT INTO " + table + "(" + columns + ") VALUES(" + valueList + ")". Table and columns are checked names.
void insertSqlite(Database& db, const std::string& table, const std::string& columns, const std::string& valueList,
                  const SqlValues& values = {});
// "UPDATE " + table + " SET " + assignments + " where " + condition (condition without "where").
void updateSqlite(Database& db, const std::string& table, const std::string& assignments,
                  const std::string& condition, const SqlValues& values = {});
void updateSqliteAll(Database& db, const std::string& table, const std::string& assignments,
                     const SqlValues& values = {});
// "DELETE FROM " + table + " " + condition; condition includes "where", empty deletes every row.
void deleteSqlite(Database& db, const std::string& table, const std::string& condition = "",
                  const SqlValues& values = {});
SqliteJson getGambar(Database& db);

// The column names of a table, lower-cased (SQLite compares names without regard to case); empty for
// a table that does not exist.
std::set<std::string> tableColumnNames(Database& db, const std::string& table);

// "?, ?, ?" for n placeholders.
std::string placeholders(size_t n);

// Searches: typed text is matched as typed. The pattern of "contains text" for a LIKE followed by
// kLikeEscape, with "%", "_" and the escape character itself taken literally.
inline constexpr char kLikeEscape[] = " escape '!'";
std::string likeContains(const std::string& text);

// sum(expr) that never fails: SQLite's sum() stops with "integer overflow" past 64 bits. Exact while
// the sum of whole numbers fits 64 bits, a real beyond (as SQLite's own arithmetic goes on), NULL over
// no value. The parts are summed apart: high and low nine digits of each whole number, the rest as is.
std::string wholeSum(const std::string& expr);
// The two parts alone, as "<name>_hi" and "<name>_lo", for a reader that adds them exactly itself:
// the sum is name_hi * kWholeSumSplit + name_lo (name_lo a real when a value was not whole).
inline constexpr int64_t kWholeSumSplit = 1000000000;
std::string wholeSumParts(const std::string& expr, const std::string& name);

// sql with each "x NOT IN ('a', 'b')" over a list of constants written "(x <> 'a' AND x <> 'b')": the
// same answer for every x, NULL included, but a trigger would build a lookup table for each IN list
// every time it runs.
std::string notInAsComparisons(const std::string& sql);

// The three triggers that keep running sums of table's rows: name_ai runs add for a new row, name_ad
// takeAway for a deleted one, name_au both for an update of the watched columns. Each is made, or made
// again when an earlier version stored it otherwise (the sums it kept stay); IN lists in add and
// takeAway are written as comparisons.
void keepSumTriggers(Database& db, const std::string& name, const std::string& table, const std::string& watched,
                     const std::string& add, const std::string& takeAway);

}  // namespace lumora::db
