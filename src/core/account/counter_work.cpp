/*
 * Saves unfinished counter work as JSON rows in one keeping table and writes it back at a later
 * login. counterWorkOpen asks with the same three status tests by which keepCounterWork selects,
 * so a change to one belongs in the other too. keepCounterWork has to run while the shop's tables
 * still exist, restoreCounterWork after they exist again. In between, the shop id and table name
 * stored beside each row are what lead it back to its place.
 */
#include "account/counter_work.h"

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "common/business.h"
#include "common/context.h"
#include "common/log.h"
#include "counters/counter_cart.h"
#include "db/db_helper.h"
#include "sales/row_values.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"

namespace lumora::account {
namespace {

using Json = nlohmann::ordered_json;
using sales::asText;

bool exists(Context& ctx, const std::string& table) { return counters::hasTable(ctx, table); }

// Whether the shop's tables are known: a login made them, a word names them.
bool shopKnown(const Context& ctx) { return !ctx.pos.tabel_kode.empty(); }

// Bound values come from the same set that sizes the placeholder list in inList, so the two counts
// agree.
db::SqlValues texts(const std::set<std::string>& values) { return {values.begin(), values.end()}; }

std::string inList(const std::set<std::string>& values) { return "(" + db::placeholders(values.size()) + ")"; }

// The rows of table whose column holds one of values.
Json rowsWhere(Context& ctx, const std::string& table, const char* column, const std::set<std::string>& values) {
  // With no values nothing can match, so no query is sent; a table the layout lacks counts as
  // empty instead of failing the select.
  if (values.empty() || !exists(ctx, table)) return Json::array();
  return ctx.db().query("select * from " + table + " where " + column + " in " + inList(values), texts(values));
}

// The set drops duplicates, and empty texts are left out: an examination without a no_rekam_medis
// then does not pull in patient rows whose number is empty too.
std::set<std::string> columnValues(const Json& rows, const char* column) {
  std::set<std::string> out;
  for (const auto& r : rows) {
    const std::string v = asText(sales::field(r, column));
    if (!v.empty()) out.insert(v);
  }
  return out;
}

}  // namespace

bool counterWorkOpen(Context& ctx) {
  if (!shopKnown(ctx)) return false;
  auto& db = ctx.db();
  const std::string header = sales::shopTable(ctx, "_transaksi");
  // The table test comes first because a select on a missing table would throw. One hit is enough,
  // hence limit 1.
  if (exists(ctx, header) &&
      !db.query("select 1 from " + header + " where status_transaksi = ? limit 1", {std::string(sales::kKeranjang)})
           .empty())
    return true;
  const std::string exam = sales::shopTable(ctx, "_transaksi_pemeriksaan");
  if (exists(ctx, exam) &&
      !db.query("select 1 from " + exam + " where status_transaksi in ('Baru', 'Proses') limit 1").empty())
    return true;
  const std::string detail = sales::shopTable(ctx, "_transaksi_detail");
  // A held header counts only together with a booking row: a "Draft" header without rows in the
  // detail table leaves the answer false.
  return exists(ctx, header) && exists(ctx, detail) &&
         !db.query("select 1 from " + header + " h where h.status_transaksi in (?, ?) and exists (select 1 from " +
                       detail + " d where d.kode_transaksi = h.kode_transaksi) limit 1",
                   {std::string(sales::kDraft), std::string(sales::kDeposit)})
              .empty();
}

int keepCounterWork(Context& ctx) {
  if (!shopKnown(ctx)) return 0;
  // Parking comes before the selects below, so that what it writes to the database is among the
  // rows they read. It needs both a loaded draft and a counter key.
  if (!ctx.pos.draft_kode.empty() && !counters::counterKey(ctx).empty()) {
    try {
      counters::parkOnLeave(ctx);
    } catch (const std::exception& e) {
      logLine(std::string("cart not parked before the wipe: ") + errorText(e));
    }
  }
  const std::string header = sales::shopTable(ctx, "_transaksi");
  const std::string log = sales::shopTable(ctx, "_transaksi_log");
  const std::string exam = sales::shopTable(ctx, "_transaksi_pemeriksaan");
  const std::string pasien = sales::shopTable(ctx, "_transaksi_pasien");
  const std::string detail = sales::shopTable(ctx, "_transaksi_detail");
  const std::string pelanggan = sales::shopTable(ctx, "_transaksi_pelanggan");
  if (!exists(ctx, header)) return 0;
  auto& db = ctx.db();

  // kodes gathers transaction codes from three sources. Being a set, it names a transaction once
  // even when it is both "Keranjang" and waiting for an examination, so its header and lines are
  // not copied twice.
  std::set<std::string> kodes = columnValues(
      db.query("select kode_transaksi from " + header + " where status_transaksi = ?", {std::string(sales::kKeranjang)}),
      "kode_transaksi");
  Json exams = Json::array();
  if (exists(ctx, exam)) {
    exams = db.query("select * from " + exam + " where status_transaksi in ('Baru', 'Proses')");
    // The header of a waiting examination comes along whatever its own status is.
    for (const auto& k : columnValues(exams, "kode_transaksi")) kodes.insert(k);
  }
  Json details = Json::array();
  if (exists(ctx, detail)) {
    auto held = db.query("select h.kode_transaksi from " + header + " h where h.status_transaksi in (?, ?) and exists "
                             "(select 1 from " + detail + " d where d.kode_transaksi = h.kode_transaksi)",
                         {std::string(sales::kDraft), std::string(sales::kDeposit)});
    const auto heldKodes = columnValues(held, "kode_transaksi");
    // Booking rows are looked up by the held codes alone, while header and log rows below use the
    // whole of kodes.
    details = rowsWhere(ctx, detail, "kode_transaksi", heldKodes);
    for (const auto& k : heldKodes) kodes.insert(k);
  }

  // All the rows are read here, before the first insert. Patients are found through the
  // examinations' no_rekam_medis and customers through the booking rows' nik. The order of this
  // list is the order of the inserts, and the restore reads back by id.
  std::vector<std::pair<std::string, Json>> kept = {
      {header, rowsWhere(ctx, header, "kode_transaksi", kodes)},
      {log, rowsWhere(ctx, log, "kode_transaksi", kodes)},
      {exam, exams},
      {pasien, rowsWhere(ctx, pasien, "no_rekam_medis", columnValues(exams, "no_rekam_medis"))},
      {detail, details},
      {pelanggan, rowsWhere(ctx, pelanggan, "nik", columnValues(details, "nik"))},
  };
  int count = 0;
  // The loop copies each row because the erase changes it. One "Keranjang" header with three log
  // rows, one waiting examination and its patient gives 1 + 3 + 1 + 1 = 6 as the answer.
  for (const auto& [table, rows] : kept)
    for (auto row : rows) {
      // The local key is this device's own: the restored row gets a new one.
      row.erase(sales::localKey(table));
      db::insertSqlite(db, kKerjaCounterTable, "id_toko, nama_tabel, isi_data", "?, ?, ?",
                       {ctx.akun.id_toko, table, row.dump()});
      ++count;
    }
  return count;
}

int restoreCounterWork(Context& ctx, const std::string& idToko) {
  auto& db = ctx.db();
  auto kept = db::selectSqlite(db, kKerjaCounterTable, "id, nama_tabel, isi_data", "where id_toko = ?", "order by id",
                               {idToko});
  if (kept.empty()) return 0;
  int count = 0;
  // Inserting a row and deleting its kept copy belong to one transaction: if anything throws, such
  // as a JSON text that does not parse, the kept rows remain for another try.
  db.transaction([&] {
    Json lines = Json::array();
    for (const auto& k : kept) {
      const std::string table = asText(k["nama_tabel"]);
      // The table name is joined into the SQL text and cannot be bound, so it has to be a plain
      // identifier.
      if (!db::isIdentifier(table) || !exists(ctx, table)) continue;  // the layout no longer has it: it waits
      const auto columns = db::tableColumnNames(db, table);
      const Json row = Json::parse(asText(k["isi_data"]));
      std::string names;
      db::SqlValues values;
      for (const auto& [column, value] : row.items()) {
        // The layout may have changed since the row was kept, so a member without a column is
        // passed over. With kept members a and b and only a left in the table, names becomes "a"
        // with one value.
        if (!columns.count(column)) continue;
        names += (names.empty() ? "" : ", ") + column;
        values.push_back(sales::toSqlValue(value));
      }
      if (!values.empty()) db::insertSqlite(db, table, names, db::placeholders(values.size()), values);
      db::deleteSqlite(db, kKerjaCounterTable, "where id = ?", {sales::toSqlValue(k["id"])});
      if (table.size() > 15 && table.ends_with("_transaksi_log")) lines.push_back(row);
      ++count;
    }
    // Runs after the loop, when the rows are back in their tables, and once for all the restored
    // sale lines together.
    if (!lines.empty()) sales::recomputeItemsOf(ctx, lines);
  });
  return count;
}

}  // namespace lumora::account
