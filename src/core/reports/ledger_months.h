#pragma once
// Monthly sums of the transaction lines, kept in step with the line table by triggers: per month
// (substr(tgl, 1, 7)), kind, direction, status and payment kind, the sum of total and its counts.
// A report over whole months or all time reads these few rows instead of every line; they equal the
// plain sums over the lines after any insert, update or delete.
#include <optional>
#include <string>

#include "common/money.h"
#include "db/database.h"
#include "db/sql_condition.h"

namespace lumora::reports {

// "<lines table>_rekap_bulan".
std::string ledgerMonthsTable(const std::string& linesTable);

// Makes the sums and their triggers for a line table that has the columns they need (nothing
// otherwise); sums whose triggers were missing (a new table, a bulk load) are counted again from the
// lines. Safe to run again.
void createLedgerMonths(db::Database& db, const std::string& linesTable);
void dropLedgerMonths(db::Database& db, const std::string& linesTable);
// Whether the sums are kept for the table.
bool ledgerMonthsKept(db::Database& db, const std::string& linesTable);

// The sum of total over the lines that condition (over the columns bulan, id_jenis_transaksi, status,
// status_transaksi, jenis_pembayaran) admits, read from the sums: 0 when no line counts. Nothing
// when the sums are not kept or a counted line holds an amount that is not whole (the caller then
// sums the lines, so floating-point order never shows).
// Exact at any size: a sum past 64 bits is not read from the sums either (the lines are).
std::optional<MoneySum> monthlySum(db::Database& db, const std::string& linesTable, const std::string& condition,
                                   const db::SqlValues& values = {});

// The sum of total over the rows a statement's tail ("from ... where ...") names, exact at any size;
// an amount that is not whole counts rounded half away from zero in the sum of such amounts.
MoneySum linesSum(db::Database& db, const std::string& fromWhere, const db::SqlValues& values = {});
// The monthly sums where they answer, else the lines: the sum of total over condition.
MoneySum ledgerSum(db::Database& db, const std::string& linesTable, const std::string& condition,
                   const db::SqlValues& values = {});

// A stored condition of a report line (its text, already checked over the line table) as a condition
// over the sums, when the sums answer it exactly as the lines would: every column it names is a
// grouping column, and each value it compares already has the type the line column's affinity would
// give it (the sums keep each value as it was stored, without an affinity of their own). Nothing
// otherwise, and the caller reads the lines.
std::optional<db::BoundCondition> monthlyCondition(db::Database& db, const std::string& linesTable,
                                                   const std::string& condition);

}  // namespace lumora::reports
