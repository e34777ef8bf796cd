#pragma once
// Running sums of the sale lines per product, menu item and service, kept in step with the line
// table by triggers, so the outgoing totals of an item cost one keyed read however many lines it
// has. They hold exactly what the sums over the lines give: the same two conditions, the same
// NULL rules; an item with a fractional or non-numeric amount among its counted lines is summed
// over its lines again, so floating-point order never shows.
#include <optional>
#include <string>

#include "db/database.h"

namespace lumora::sales {

// "<lines table>_rekap".
std::string itemTotalsTable(const std::string& linesTable);

// Makes the sums and their triggers for a line table that has the columns they need (nothing
// otherwise); sums whose triggers were missing (a new table) are rebuilt from the lines. Safe to
// run again.
void createItemTotals(db::Database& db, const std::string& linesTable);
void dropItemTotals(db::Database& db, const std::string& linesTable);

// The quantity and money sums of one item, as SUM over its sale lines (kind 7) with the two
// conditions would give them (0 when no line counts).
struct ItemSums {
  db::SqlValue jumlah;
  db::SqlValue total;
};
// idColumn is id_produk, id_menu or id_jasa. Nothing when the sums are not kept for the table
// (the caller then sums the lines itself).
std::optional<ItemSums> keptItemSums(db::Database& db, const std::string& linesTable, const std::string& idColumn,
                                     const db::SqlValue& id);

}  // namespace lumora::sales
